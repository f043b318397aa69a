// The saver on desktops people really have: screens scaled by the desktop, and
// keyboards with other layouts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <optional>

#include "platform/password.h"
#include "saver_session.h"
#include "window_manager.h"

namespace vorlan {
namespace {

using testing::SaverSession;
using testing::WindowManager;

const QString kSaverWindow = QStringLiteral("^Screen saver$");
const QString kCheckDialog = QStringLiteral("^Screen Saver Password$");

QProcessEnvironment WithoutSound(QProcessEnvironment environment = {}) {
    environment.insert("PULSE_SERVER", "unix:/nonexistent");
    return environment;
}

// No sound, and the desktop scaled by this factor (none: unscaled).
QProcessEnvironment ScaledBy(const char* scaleFactor) {
    QProcessEnvironment environment = WithoutSound();
    if (scaleFactor) environment.insert("QT_SCALE_FACTOR", scaleFactor);
    return environment;
}

// The known picture on the desktop, and no jets and no lightning: the saver
// shows the picture and the credit alone.
QImage StillDesktop(SaverSession& session) {
    const QImage picture = session.SetDesktopPicture();
    session.Store("PlaneNum", "-1");
    session.Store("EnaTh", " 0");
    return picture;
}

// Puts X resources on the root window, as a desktop's settings do.
bool MergeResources(SaverSession& session, const QByteArray& resources) {
    const QString path = QString::fromStdString((session.dir / "resources").string());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(resources) != resources.size()) return false;
    file.close();
    return session.x.run("xrdb", {"-merge", path}).has_value();
}

struct ScaledDesktop {
    const char* what;
    const char* scaleFactor;  // QT_SCALE_FACTOR, or none
    QByteArray resources;     // on the root window before the saver starts
};

// How the screen differs from the picture: in all, between which columns, and outside the place of
// the credit, written 60 pixels left of the centre (x = 452 on a screen 1024 wide).
struct Difference {
    int differing = 0;
    int left = 0, right = -1;
    int outsideTheCredit = 0;
    int creditLeft = 0;
};

Difference DifferenceOf(const QImage& screen, const QImage& picture) {
    Difference d{.left = screen.width(), .creditLeft = screen.width() / 2 - 60};
    const QRect credit(d.creditLeft, 0, 150, 18);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) != picture.pixel(x, y)) {
                ++d.differing;
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
                d.outsideTheCredit += !credit.contains(x, y);
            }
    return d;
}

// The screen shows the picture pixel for pixel, with the credit where it belongs.
bool ShowsTheDesktopWithTheCredit(const QImage& screen, const QImage& picture) {
    if (screen.size() != picture.size()) return false;
    const Difference d = DifferenceOf(screen, picture);
    return d.outsideTheCredit == 0 && d.differing > 40 && d.left >= d.creditLeft && d.left <= d.creditLeft + 3 &&
           d.right < d.creditLeft + 150;
}

// The same, saying what is wrong.
void ExpectDesktopWithTheCredit(const QImage& screen, const QImage& picture) {
    ASSERT_EQ(screen.size(), picture.size());
    const Difference d = DifferenceOf(screen, picture);
    EXPECT_EQ(d.outsideTheCredit, 0) << "the desktop is not shown pixel for pixel";
    EXPECT_GT(d.differing, 40) << "no credit";
    EXPECT_GE(d.left, d.creditLeft) << "the credit starts left of x = " << d.creditLeft;
    EXPECT_LE(d.left, d.creditLeft + 3) << "the credit starts right of x = " << d.creditLeft;
    EXPECT_LT(d.right, d.creditLeft + 150) << "the credit is wider than a small legible font makes it";
}

// The screen once it shows the desktop, or after the bound the last picture taken.
QImage ScreenOnceTheDesktopShows(SaverSession& session, const QImage& picture) {
    return session.ScreenshotShowing(
        [&](const QImage& screen) { return ShowsTheDesktopWithTheCredit(screen, picture); });
}

TEST(ScaledDesktop, TheSaverShowsTheDesktopAndMeetsTheMousePixelForPixel) {
    const ScaledDesktop desktops[] = {
        {"QT_SCALE_FACTOR=2", "2", {}},
        {"Xft.dpi 144 (150 %)", nullptr, "Xft.dpi: 144\n"},
    };
    for (const ScaledDesktop& desktop : desktops) {
        SCOPED_TRACE(desktop.what);
        SaverSession session;
        ASSERT_TRUE(session.x.running());
        const QImage picture = StillDesktop(session);
        if (!desktop.resources.isEmpty()) {
            ASSERT_TRUE(MergeResources(session, desktop.resources));
        }
        session.Move(500, 400);

        QProcess& saver = session.Start({"/s"}, ScaledBy(desktop.scaleFactor));
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window);
        const auto geometry = session.x.geometry(*window);
        ASSERT_TRUE(geometry);
        EXPECT_GE(geometry->width, 1024);
        EXPECT_GE(geometry->height, 768);

        ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);

        // The mouse is measured in pixels of the screen too.
        session.Move(503, 403);  // the first move the saver sees is only stored
        session.Move(508, 408);  // five pixels from it: stays
        EXPECT_FALSE(session.Ended(saver, 500)) << "a five-pixel move closed the saver";
        session.Move(509, 403);
        ASSERT_TRUE(session.EndedAfterReport(saver)) << "a six-pixel move did not close the saver";
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 0);
    }
}

TEST(ScaledDesktop, PlayModeShowsTheDesktopPixelForPixel) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    const QImage picture = StillDesktop(session);
    QProcess& play = session.Start({"/g"}, ScaledBy("2"));
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
    ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);
    session.Click();
    ASSERT_TRUE(session.EndedAfterReport(play));
    EXPECT_EQ(play.exitCode(), 0);
}

// The preview shows the top-left of the desktop in its host, one pixel of the
// capture on each pixel of the host.
TEST(ScaledDesktop, ThePreviewShowsTheDesktopPixelForPixelInItsHost) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    const QImage picture = session.SetDesktopPicture();
    session.Store("PlaneNum", "-1");
    QProcess host;
    host.setProcessEnvironment(session.x.environment());
    host.start(QStringLiteral(HOST_WINDOW), {});
    ASSERT_TRUE(host.waitForReadyRead(10000));
    const QString hostId = QString::fromLatin1(host.readLine()).trimmed();
    const auto place = session.x.geometry(hostId);
    ASSERT_TRUE(place);

    QProcess& preview = session.Start({"/p", hostId}, ScaledBy("2"));
    ASSERT_TRUE(session.EnteredHost(hostId)) << "the saver did not enter its host window";
    // The capture holds the host itself where it stands on the desktop; the rest is the picture.
    const QRect hostOnDesktop(place->x, place->y, place->width, place->height);
    int differing = 0, compared = 0;
    session.ScreenshotShowing([&](const QImage& screen) {
        differing = compared = 0;
        for (int y = 0; y < place->height; ++y)
            for (int x = 0; x < place->width; ++x) {
                if (hostOnDesktop.contains(x, y)) continue;
                ++compared;
                differing += screen.pixel(place->x + x, place->y + y) != picture.pixel(x, y);
            }
        return differing == 0;
    });
    ASSERT_GT(compared, 10000);
    EXPECT_EQ(differing, 0) << "the host does not show the desktop's top-left pixel for pixel";

    host.kill();
    host.waitForFinished();
    ASSERT_TRUE(session.Ended(preview)) << "the preview outlived its host";
    EXPECT_EQ(preview.exitCode(), 0);
}

// The frames go straight to the screen, past any backing store: where the
// password dialog covered the saver, the desktop is back once it has gone.
TEST(CoveredSaver, ShowsTheDesktopAgainWhereTheDialogStood) {
    const ScaledDesktop desktops[] = {{"unscaled", nullptr, {}}, {"QT_SCALE_FACTOR=2", "2", {}}};
    for (const ScaledDesktop& desktop : desktops) {
        SCOPED_TRACE(desktop.what);
        SaverSession session;
        ASSERT_TRUE(session.x.running());
        const QImage picture = StillDesktop(session);
        ASSERT_EQ(ScreenSaverPassword(session.file).store("Secret 42"), std::nullopt);
        session.Store("DisplayStat", " 0");
        session.Move(500, 400);
        QProcess& saver = session.Start({"/s"}, ScaledBy(desktop.scaleFactor));
        ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
        ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);

        session.Move(503, 403);  // the first move the saver sees is only stored
        session.Move(600, 500);
        const auto dialog = session.x.waitForWindow(kCheckDialog);
        ASSERT_TRUE(dialog);
        const QImage covered = session.ScreenshotShowing(
            [&](const QImage& screen) { return DifferenceOf(screen, picture).outsideTheCredit > 0; });
        EXPECT_GT(DifferenceOf(covered, picture).outsideTheCredit, 0) << "the dialog is not on the screen";
        ASSERT_TRUE(session.x.waitForFocus(*dialog));
        session.x.run("xdotool", {"key", "Escape"});
        ASSERT_TRUE(session.x.waitForWindowGone(kCheckDialog)) << "Esc did not close the dialog";
        session.WaitForProgramsToCatchUp();
        ASSERT_EQ(saver.state(), QProcess::Running);
        ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);
    }
}

// Displays lack extensions: a remote one has no shared memory, some servers no
// RandR. The saver asks before it uses one, and shows the desktop pixel for
// pixel all the same, also where the password dialog stood.
TEST(DisplayWithoutAnExtension, TheSaverShowsTheDesktopAndWhereTheDialogStood) {
    for (const char* extension : {"MIT-SHM", "RANDR"}) {
        SCOPED_TRACE(extension);
        SaverSession session({"-extension", extension});
        ASSERT_TRUE(session.x.running());
        ASSERT_FALSE(session.x.run("xdpyinfo", {})->contains(extension)) << "the server still has it";
        const QImage picture = StillDesktop(session);
        ASSERT_EQ(ScreenSaverPassword(session.file).store("Secret 42"), std::nullopt);
        session.Store("DisplayStat", " 0");
        session.Move(500, 400);
        QProcess& saver = session.Start({"/s"}, ScaledBy(nullptr));
        ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
        ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);

        session.Move(503, 403);
        session.Move(600, 500);
        const auto dialog = session.x.waitForWindow(kCheckDialog);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(session.x.waitForFocus(*dialog));
        session.x.run("xdotool", {"key", "Escape"});
        ASSERT_TRUE(session.x.waitForWindowGone(kCheckDialog)) << "Esc did not close the dialog";
        session.WaitForProgramsToCatchUp();
        ASSERT_EQ(saver.state(), QProcess::Running);
        ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);
    }
}

// Two monitors side by side on one X screen, the right one primary: the saver covers both,
// each with its own desktop, and stays above a window mapped on the right one; with no window
// manager and under one, which would keep a full-screen window to a single monitor.
TEST(SplitScreen, TheSaverCoversEveryMonitorWithItsOwnDesktop) {
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "under openbox" : "no window manager");
        SaverSession session(3840, 1080);
        ASSERT_TRUE(session.x.running());
        ASSERT_TRUE(session.x.run("xrandr", {"--setmonitor", "left", "1920/508x1080/286+0+0", "screen"}));
        ASSERT_TRUE(session.x.run("xrandr", {"--setmonitor", "*right", "1920/508x1080/286+1920+0", "none"}));
        ASSERT_TRUE(session.x.run("xrandr", {"--listmonitors"})->contains("Monitors: 2"));
        std::optional<WindowManager> openbox;
        if (windowManager) {
            ASSERT_TRUE(openbox.emplace(session.x).running()) << "openbox did not start";
        }
        const QImage picture = StillDesktop(session);
        session.Store("DisplayStat", " 0");
        session.Move(2500, 500);

        QProcess& saver = session.Start({"/s"}, WithoutSound());
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window);
        ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);
        const auto geometry = session.x.geometry(*window);
        ASSERT_TRUE(geometry);
        EXPECT_EQ(QRect(geometry->x, geometry->y, geometry->width, geometry->height), QRect(0, 0, 3840, 1080));

        QProcess other;  // another program's window on the right monitor, mapped once it prints its id
        other.setProcessEnvironment(session.x.environment());
        other.start(QStringLiteral(X_PROBE), {"window", "2400", "300", "200", "200"});
        ASSERT_TRUE(other.waitForReadyRead(10000));
        ExpectDesktopWithTheCredit(ScreenOnceTheDesktopShows(session, picture), picture);
        other.kill();
        other.waitForFinished();

        session.x.run("xdotool", {"key", "Escape"});
        ASSERT_TRUE(session.Ended(saver));
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 0);
    }
}

// A display of 256 colours cannot show the frames: the saver says so and ends before it
// takes the screen or writes anything.
TEST(EightBitDisplay, TheSaverEndsAtOnceWithAMessage) {
    SaverSession session(1024, 768, 8);
    ASSERT_TRUE(session.x.running());
    session.keepErrors = true;
    QProcess& saver = session.Start({"/s"}, WithoutSound());
    ASSERT_TRUE(session.Ended(saver, 5000)) << "the saver did not end";
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(saver.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(saver.readAllStandardError());
    EXPECT_TRUE(errors.contains("colour")) << errors.toStdString();
    EXPECT_EQ(session.Stored("IsRunning"), "<missing>");
}

// Pixels in the blue of the local player's outline.
int OutlineBluePixels(const QImage& screen) {
    int blue = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) blue += screen.pixel(x, y) == qRgb(0, 0, 255);
    return blue;
}

// The most outline blue any screenshot shows in the given time: jets fly off the
// screen for a while before they wrap round.
int MostOutlineBlue(SaverSession& session, int milliseconds) {
    int most = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds && most <= 100) {
        most = std::max(most, OutlineBluePixels(session.Screenshot()));
        QThread::msleep(100);
    }
    return most;
}

struct LayoutKey {
    const char* layout;
    const char* key;  // as xdotool names it
};

TEST(KeyboardLayouts, TheThreeKeyTakesTheThirdJetOnEveryLayoutAndWithShift) {
    const LayoutKey keys[] = {
        {"us", "shift+3"},
        {"fr", "quotedbl"},  // the French 3 key, unshifted
    };
    for (const LayoutKey& press : keys) {
        SCOPED_TRACE(std::string(press.layout) + " " + press.key);
        SaverSession session;
        ASSERT_TRUE(session.x.running());
        ASSERT_TRUE(session.x.run("setxkbmap", {press.layout}));
        session.SetDesktopPicture();  // has no pure blue
        session.Store("PlaneNum", " 8");  // nine jets
        session.Store("EnaShot", " 0");   // no shots, no kills, no blue clouds
        session.Store("EnaTh", " 0");     // no blue bolt
        session.Store("EventInt", " 60000");

        QProcess& play = session.Start({"/g"});
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window);
        QThread::msleep(300);  // a few frames flown, to look at before any key
        EXPECT_EQ(OutlineBluePixels(session.Screenshot()), 0) << "an outline before any key";

        ASSERT_TRUE(session.x.pressKey(*window, press.key));
        // A jet flying level can stay off the screen for good: turned up-right, it crosses it.
        ASSERT_TRUE(session.x.run("xdotool", {"key", "Prior", "Prior", "Prior", "Prior"}));
        EXPECT_GT(MostOutlineBlue(session, 8000), 100) << "no jet is outlined in blue";

        ASSERT_TRUE(session.x.pressKey(*window, press.key));  // the same key releases it
        // Once the key is handled, the next frame, 10 ms on, shows the jet without the outline.
        session.x.waitForEventsHandled(*window);
        EXPECT_EQ(OutlineBluePixels(session.Screenshot()), 0) << "the jet is still the user's";

        session.x.pressKey(*window, "Escape");
        ASSERT_TRUE(session.EndedAfterReport(play));
        EXPECT_EQ(play.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(play.exitCode(), 0);
    }
}

}  // namespace
}  // namespace vorlan
