// The saver with a password as a lock, tried from outside the way a person who
// walks up to it, another program, or a window manager would.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>
#include <csignal>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "lock_probes.h"
#include "saver_session.h"
#include "window_manager.h"
#include "support/qt_print.h"
#include "support/wait_until.h"

namespace vorlan {
namespace {

using namespace testing;

// Moves the mouse far enough to ask for the password; the dialog's window.
std::optional<QString> AskForThePassword(SaverSession& session) {
    session.Move(203, 203);  // the first move the saver sees is only stored
    session.Move(300, 300);
    return session.x.waitForWindow(kCheckDialog);
}

int DifferingPixels(const QImage& screen, const QImage& picture, const QRect& place) {
    int differing = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) differing += screen.pixel(x, y) != picture.pixel(x, y);
    return differing;
}

bool Viewable(SaverSession& session, const QString& window) {
    return session.x.run("xwininfo", {"-id", window}).value_or("").contains("IsViewable");
}

TEST(LockProgram, HoldsKeyboardAndPointerAndLetsNothingPastThePassword) {
    SaverSession session;
    SetPassword(session);
    session.Store("DisplayStat", " 1");  // the report shows once the saver has unloaded
    QProcess& saver = StartLockedSaver(session);
    const auto window = session.x.waitForWindow(kSaverWindow);
    ASSERT_TRUE(window);
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused) << "another client can take keyboard or pointer";

    // A window manager's close request asks for the password; cancelled, the saver stays.
    ASSERT_TRUE(session.x.run(QStringLiteral(X_PROBE), {"close", *window}));
    auto check = session.x.waitForWindow(kCheckDialog);
    ASSERT_TRUE(check) << "a close request did not ask for the password";
    ASSERT_TRUE(session.x.waitForFocus(*check)) << "the password dialog did not get the keyboard";
    session.x.run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(session.x.waitForWindowGone(kCheckDialog)) << "Esc did not close the password dialog";
    session.WaitForProgramsToCatchUp();
    EXPECT_EQ(saver.state(), QProcess::Running) << "a close request ended the saver";
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused) << "the dialog gave the grabs away";

    // The registry file becomes a folder: the hash cannot be read, and no text opens the lock.
    const std::filesystem::path file = session.file.path();
    const std::filesystem::path kept = file.string() + ".kept";
    std::filesystem::rename(file, kept);
    std::filesystem::create_directory(file);
    session.Move(203, 203);  // the first move the saver sees is only stored
    session.Move(300, 300);
    check = session.x.waitForWindow(kCheckDialog);
    ASSERT_TRUE(check) << "moving the mouse did not ask for the password";
    session.Type(*check, kSecret);
    session.x.run("xdotool", {"key", "Return"});
    WaitOutAWrongPassword(session, *check);
    EXPECT_EQ(saver.state(), QProcess::Running) << "the lock opened without a readable password";

    // With the file back, the right password ends the saver.
    std::filesystem::remove(file);
    std::filesystem::rename(kept, file);
    session.Type(*check, kSecret);
    session.x.run("xdotool", {"key", "Return"});
    ASSERT_TRUE(session.x.waitForWindow("^Vorlan Screen Saver$")) << "the right password did not end the saver";
    EXPECT_EQ(session.Stored("IsRunning"), "0");
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothGranted) << "the grabs outlived the saver window";
    ASSERT_TRUE(session.EndedAfterReport(saver));
    EXPECT_EQ(saver.exitCode(), 0);
}

TEST(LockProgram, TakesTheGrabsOnceAnotherClientLetsGo) {
    SaverSession session;
    SetPassword(session);
    QProcess holder;
    holder.setProcessEnvironment(session.x.environment());
    holder.start(QStringLiteral(X_PROBE), {"hold", "7000"});  // longer than any patience for a start
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
    ASSERT_TRUE(holder.waitForFinished(15000));
    std::string grabs;
    for (int look = 0; look < 20 && (grabs = GrabsOfAnotherClient(session)) != kBothRefused; ++look)
        QThread::msleep(100);
    EXPECT_EQ(grabs, kBothRefused) << "the saver did not take the grabs after the other client let go";
    Unlock(session, saver);
}

// A menu over the lock would take the grabs for itself and let them go when it closed: the
// password field has none, so the Menu key changes nothing and the next Esc cancels the dialog.
TEST(LockProgram, ThePasswordFieldHasNoMenuToTakeTheGrabs) {
    SaverSession session;
    SetPassword(session);
    QProcess& saver = StartLockedSaver(session);
    const auto check = AskForThePassword(session);
    ASSERT_TRUE(check);
    ASSERT_TRUE(session.x.waitForFocus(*check)) << "the password dialog did not get the keyboard";
    session.x.run("xdotool", {"key", "Menu"});
    session.x.waitForEventsHandled(*check);  // a menu would be up by now
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused) << "a menu took the grabs";
    session.x.run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(session.x.waitForWindowGone(kCheckDialog)) << "Esc closed a menu, not the dialog";
    session.WaitForProgramsToCatchUp();
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused) << "the grabs were given away";
    ASSERT_EQ(saver.state(), QProcess::Running);
    Unlock(session, saver);
}

// Windows other programs map over the running saver: the saver goes back on top at once and
// keeps the grabs, with no window manager to stack them and under one that gives a new window
// the focus.
TEST(LockProgram, StaysAboveWindowsMappedOverIt) {
    const struct {
        const char* kind;
        bool windowManager;
    } cases[] = {{"overlay", false}, {"window", false}, {"overlay", true}, {"window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << (c.windowManager ? " under openbox" : ""));
        SaverSession session;
        std::optional<WindowManager> openbox;
        if (c.windowManager) {
            ASSERT_TRUE(openbox.emplace(session.x).running()) << "openbox did not start";
        }
        SetPassword(session);
        const QImage picture = session.SetDesktopPicture();
        session.Store("PlaneNum", "-1");  // the desktop alone
        session.Store("EnaTh", " 0");
        QProcess& saver = StartLockedSaver(session);
        const QRect place(400, 300, 200, 200);
        const ForeignWindow other(session, c.kind, place);
        ASSERT_FALSE(other.id().isEmpty());
        const QImage screen =
            session.ScreenshotShowing([&](const QImage& shown) { return DifferingPixels(shown, picture, place) == 0; });
        EXPECT_EQ(DifferingPixels(screen, picture, place), 0) << "the window shows over the saver";
        EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused) << "the new window took the grabs";
        Unlock(session, saver);
    }
}

TEST(LockProgram, PlayAndPreviewLeaveKeyboardAndPointerAlone) {
    SaverSession session;
    SetPassword(session);
    QProcess& play = session.Start({"/g"});
    const auto window = session.x.waitForWindow(kSaverWindow);
    ASSERT_TRUE(window);
    session.x.waitForEventsHandled(*window);  // up as far as a lock is when it holds both
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothGranted);
    session.x.pressKey(*window, "Escape");
    ASSERT_TRUE(session.EndedWithStatus0(play));  // through the gate: no report with DisplayStat 0

    QProcess host;
    host.setProcessEnvironment(session.x.environment());
    host.start(QStringLiteral(HOST_WINDOW), {});
    ASSERT_TRUE(host.waitForReadyRead(10000));
    const QString hostId = QString::fromLatin1(host.readLine()).trimmed();
    QProcess& preview = session.Start({"/p", hostId});
    ASSERT_TRUE(session.EnteredHost(hostId)) << "the preview did not enter its host window";
    session.WaitForProgramsToCatchUp();
    EXPECT_EQ(preview.state(), QProcess::Running);
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothGranted);
    host.kill();
    host.waitForFinished();
    EXPECT_TRUE(session.EndedWithStatus0(preview));
}

// openbox's shortcuts to close a window or switch to another: the saver stays, nothing of the
// live desktop shows, and nobody is asked for the password.
TEST(LockProgram, WindowManagerShortcutsNeitherCloseTheSaverNorSwitchAway) {
    SaverSession session;
    WindowManager openbox(session.x);
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    SetPassword(session);
    QProcess& saver = StartLockedSaver(session);
    const ForeignWindow other(session, "window", QRect(100, 100, 400, 300));  // to switch to
    ASSERT_FALSE(other.id().isEmpty());
    ColourTheLiveRoot(session);
    for (const char* keys : {"alt+F4", "alt+Tab", "alt+shift+Tab", "alt+F4"}) {
        session.x.run("xdotool", {"key", keys});
        session.WaitForProgramsToCatchUp();
        // Were the keys to reach openbox, its answer would take a moment: half a second to show.
        QThread::msleep(500);
        EXPECT_EQ(saver.state(), QProcess::Running) << keys << " ended the saver";
        EXPECT_EQ(LivePixelsShown(session), 0) << keys << " showed the live desktop";
        EXPECT_FALSE(session.x.waitForWindow(kCheckDialog, 200)) << keys << " asked for the password";
    }
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused);
    Unlock(session, saver);
}

// Another program unmaps, moves or resizes the saver's window itself, with no window manager
// and under one: the window is back over the whole screen at once, with both grabs.
TEST(LockProgram, AnotherProgramsUnmapMoveOrResizeIsUndone) {
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "under openbox" : "no window manager");
        SaverSession session;
        std::optional<WindowManager> openbox;
        if (windowManager) {
            ASSERT_TRUE(openbox.emplace(session.x).running()) << "openbox did not start";
        }
        SetPassword(session);
        QProcess& saver = StartLockedSaver(session);
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window);
        ColourTheLiveRoot(session);
        const QStringList requests[] = {{"windowunmap", *window}, {"windowmove", *window, "300", "200"},
                                        {"windowsize", *window, "800", "600"}};
        for (const QStringList& request : requests) {
            SCOPED_TRACE(request.front().toStdString());
            ASSERT_TRUE(session.x.run("xdotool", request));
            const auto undone = [&] {
                return Viewable(session, *window) && PlaceOf(session, *window) == QRect(0, 0, 1024, 768) &&
                       LivePixelsShown(session) == 0 && GrabsOfAnotherClient(session) == kBothRefused;
            };
            WaitUntil(undone, kGuardMilliseconds, 100);
            EXPECT_TRUE(Viewable(session, *window)) << "the saver stayed hidden";
            EXPECT_EQ(PlaceOf(session, *window), QRect(0, 0, 1024, 768));
            EXPECT_EQ(LivePixelsShown(session), 0) << "the live desktop shows";
            EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused) << "the grabs stayed lost";
            ASSERT_EQ(saver.state(), QProcess::Running);
        }
        Unlock(session, saver);
    }
}

// A session that ends (SIGHUP), a stop request (SIGTERM) or Ctrl+C (SIGINT) unloads the
// saver in order and without the password: partners hear "E", the flag goes back to "0".
TEST(LockProgram, EndsInOrderOnTheSignalsThatEndASession) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        SaverSession session;
        SetPassword(session);
        // A loopback address of this test's own, so a test running beside it holds no port it needs.
        const QString address = QStringLiteral("127.%1.%2.9").arg(getpid() / 250 % 250).arg(getpid() % 250);
        QUdpSocket partner;
        ASSERT_TRUE(partner.bind(QHostAddress(address), 4040)) << partner.errorString().toStdString();
        session.Store("CommEna", "100000000");
        session.Store("IPname 0", address.toStdString());

        QProcess& saver = StartLockedSaver(session);
        session.Move(203, 203);  // stored
        session.Move(400, 400);  // the password dialog is up when the signal comes
        ASSERT_TRUE(session.x.waitForWindow(kCheckDialog));
        ASSERT_EQ(session.Stored("IsRunning"), "1");
        ::kill(static_cast<pid_t>(saver.processId()), signalNumber);
        ASSERT_TRUE(session.EndedWithStatus0(saver));
        EXPECT_EQ(session.Stored("IsRunning"), "0");
        ASSERT_TRUE(partner.waitForReadyRead(2000)) << "no leave notice";
        EXPECT_EQ(partner.receiveDatagram().data(), QByteArray("E"));
    }
}

// The pixels that differ between two pictures of the screen outside a rectangle.
int DifferingOutside(const QImage& before, const QImage& after, const QRect& place) {
    if (before.size() != after.size()) return 0;
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += !place.contains(x, y) && before.pixel(x, y) != after.pixel(x, y);
    return differing;
}

// The jets fly on behind the password dialog each time it is asked for, by the mouse or by Esc,
// whenever the request reaches the saver: also while a frame is being shown.
TEST(LockProgram, TheJetsFlyBehindThePasswordDialogEachTime) {
    SaverSession session(1920, 1080);
    SetPassword(session);
    session.Store("PlaneNum", " 8");
    session.Store("EnaTh", " 0");
    QProcess& saver = StartLockedSaver(session);
    for (int asked = 0; asked < 12; ++asked) {
        SCOPED_TRACE(asked);
        if (asked % 2 == 0) {
            session.Move(250 + 100 * asked, 300);  // the first move the saver sees is only stored
            session.Move(300 + 100 * asked, 350);
        } else {
            session.x.run("xdotool", {"key", "Escape"});
        }
        const auto check = session.x.waitForWindow(kCheckDialog);
        ASSERT_TRUE(check) << "the password was not asked for";
        const QRect dialog = PlaceOf(session, *check).adjusted(-4, -4, 4, 4);
        const QImage first = session.Screenshot();
        bool flew = false;
        for (int look = 0; look < 20 && !flew; ++look) flew = DifferingOutside(first, session.Screenshot(), dialog) > 200;
        EXPECT_TRUE(flew) << "the jets stood still behind the password dialog";
        session.x.run("xdotool", {"key", "Escape"});  // cancelled: the saver runs on
        ASSERT_TRUE(session.x.waitForWindowGone(kCheckDialog)) << "Esc did not cancel the dialog";
    }
    Unlock(session, saver);
}

}  // namespace
}  // namespace vorlan
