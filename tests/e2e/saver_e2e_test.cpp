// The saver, play mode, preview and password as a person meets them: the real
// program in a real X server, looked at through screenshots.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <algorithm>

#include "accessibility_bus.h"
#include "lock_probes.h"
#include "platform/password.h"
#include "saver_session.h"

namespace vorlan {
namespace {

using testing::SaverSession;

// Both titles are regular expressions anchored at each end, so only a window titled exactly
// "Screen saver" matches.
const QString kSaverWindow = QStringLiteral("^Screen saver$");

// The pixels, on every third row and column, that differ from the picture outside the given box
// and in it.
struct Marks {
    // Sampled pixels outside the box that differ from the picture; any such pixel means the
    // desktop is not shown whole.
    int differing = 0;
    // Sampled pixels inside the box that differ; these show that something is drawn there.
    int marked = 0;
};

// Reads the picture at the screen's own coordinates, so both images must be the same size. On a
// 1024 x 768 screen, stepping by three samples 342 columns by 256 rows, 87552 pixels in all.
Marks MarksOn(const QImage& screen, const QImage& picture, const QRect& mark) {
    Marks marks;
    for (int y = 0; y < screen.height(); y += 3) {
        for (int x = 0; x < screen.width(); x += 3) {
            const bool same = screen.pixel(x, y) == picture.pixel(x, y);
            // QRect::contains counts the box's edges as inside, so a pixel on the box's border
            // counts as marked.
            if (mark.contains(x, y))
                marks.marked += !same;
            else
                marks.differing += !same;
        }
    }
    return marks;
}

// Whether the screen shows the picture everywhere but in the given box, where it must differ.
bool ShowsPictureWithMarkIn(const QImage& screen, const QImage& picture, const QRect& mark) {
    // Checked first because MarksOn would read the picture outside its bounds if the sizes
    // differed.
    if (screen.size() != picture.size()) return false;
    const Marks marks = MarksOn(screen, picture, mark);
    // The 150 x 18 credit box yields 50 x 6 = 300 samples, so more than 20 of them must change.
    return marks.differing == 0 && marks.marked > 20;
}

// The assertion form of the same check, which reports separately whether the picture was spoiled
// or the box was left empty.
void ExpectPictureWithMarkIn(const QImage& screen, const QImage& picture, const QRect& mark) {
    ASSERT_EQ(screen.size(), picture.size());
    const Marks marks = MarksOn(screen, picture, mark);
    EXPECT_EQ(marks.differing, 0) << "the desktop picture is not shown whole";
    EXPECT_GT(marks.marked, 20) << "nothing is written in " << mark.x() << "," << mark.y();
}

TEST(SaverProgram, ShowsTheDesktopWithTheCreditUntilTheMouseMovesSixPixels) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    const QImage desktop = session.SetDesktopPicture();
    session.Store("PlaneNum", "-1");  // no jets: the picture alone
    session.Move(500, 400);

    QProcess& saver = session.Start({"/s"});
    const auto window = session.x.waitForWindow(kSaverWindow);
    ASSERT_TRUE(window);
    const auto geometry = session.x.geometry(*window);
    // The saver window spans 1024 by 768.
    EXPECT_EQ(geometry->width, 1024);
    EXPECT_EQ(geometry->height, 768);
    // The flag reads "1" while the saver is showing.
    EXPECT_EQ(session.Stored("IsRunning"), "1");
    // A strip at the top of the screen, from x 452 to 601 and y 0 to 17, where the credit is
    // expected.
    const QRect credit(452, 0, 150, 18);
    const QImage screen =
        session.ScreenshotShowing([&](const QImage& shown) { return ShowsPictureWithMarkIn(shown, desktop, credit); });
    ExpectPictureWithMarkIn(screen, desktop, credit);

    session.Move(503, 403);  // the first move the saver sees is only stored
    // Five pixels along each axis from the stored 503,403, one short of the six that close the
    // saver.
    session.Move(508, 408);  // five pixels from it: stays
    EXPECT_FALSE(session.Ended(saver, 500));
    // Six pixels along x alone from 503,403, with y unchanged, so a six-pixel move along a single
    // axis is enough.
    session.Move(509, 403);
    // The report's box carries the settings dialog's title; it appears once the saver has closed.
    ASSERT_TRUE(session.x.waitForWindow("^Vorlan Screen Saver$")) << "a six-pixel move did not close the saver";
    EXPECT_EQ(session.Stored("IsRunning"), "0") << "the flag is back before the report shows";
    ASSERT_TRUE(session.EndedAfterReport(saver));
    EXPECT_EQ(saver.exitCode(), 0);
}

// A half is rounded to the even 0: off, as the report reads the flag.
TEST(SaverProgram, AStoredHalfForTheReportShowsNoneAndTheSaverEndsByItself) {
    SaverSession session;
    // Stored with a leading blank, like the other numbers here.
    session.Store("DisplayStat", " 0.5");
    session.Store("PlaneNum", "-1");
    session.Move(500, 400);
    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
    session.Move(503, 403);
    // Thirty-seven pixels along each axis from 503,403, well past six.
    session.Move(540, 440);
    EXPECT_TRUE(session.Ended(saver)) << "the saver waits on a report";
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_EQ(session.Stored("IsRunning"), "0");
}

TEST(SaverProgram, ASecondSaverWhileOneRunsEndsWithoutAWindow) {
    SaverSession session;
    QProcess& first = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
    ASSERT_EQ(session.Stored("IsRunning"), "1");

    // Started with "-S" rather than "/s", and the test expects it to act as a second saver: it
    // ends with code 0 and leaves the first saver's flag at "1".
    QProcess& second = session.Start({"-S"});
    ASSERT_TRUE(session.Ended(second)) << "the second saver kept running";
    EXPECT_EQ(second.exitCode(), 0);
    // xdotool prints one window id per line; after trimming, one line means one visible saver
    // window.
    const auto windows = session.x.run("xdotool", {"search", "--onlyvisible", "--name", kSaverWindow});
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->trimmed().split('\n').size(), 1);
    EXPECT_EQ(session.Stored("IsRunning"), "1");
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST(SaverProgram, AStaleRunningFlagDoesNotKeepTheSaverAway) {
    SaverSession session;
    // The flag says a saver runs, though no saver process is running.
    session.Store("IsRunning", "1");  // left by a saver that was killed
    session.Store("DisplayStat", " 0");  // and no report at the end
    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
    session.x.run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(session.Ended(saver));
    EXPECT_EQ(session.Stored("IsRunning"), "0");
}

TEST(PlayProgram, MouseMovesNeverCloseItAndAClickClosesAtOnce) {
    SaverSession session;
    // Set before the start, so the program's first position is known before the later moves.
    session.Move(100, 100);
    QProcess& play = session.Start({"/g"});
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
    session.Move(300, 300);
    session.Move(600, 100);
    EXPECT_FALSE(session.Ended(play, 500));
    // The session never stored IsRunning, so the flag is still absent after play mode starts.
    EXPECT_EQ(session.Stored("IsRunning"), "<missing>");  // play mode leaves the flag alone
    session.Click();
    ASSERT_TRUE(session.EndedAfterReport(play)) << "a click ends play mode, with its report";
}

TEST(PlayProgram, EscapeClosesItThroughTheGate) {
    SaverSession session;
    // The desktop password is on, yet Escape must end play mode without a password dialog.
    session.Store("ScreenSaveUsePassword", "1", kDesktopKey);  // play mode never asks
    QProcess& play = session.Start({"/g"});
    const auto window = session.x.waitForWindow(kSaverWindow);
    ASSERT_TRUE(window);
    // A plain key does not end play mode.
    session.x.pressKey(*window, "a");
    EXPECT_FALSE(session.Ended(play, 500));
    session.x.pressKey(*window, "Escape");
    ASSERT_TRUE(session.EndedAfterReport(play));
}

TEST(PreviewProgram, DrawsInsideItsHostAndEndsWithIt) {
    SaverSession session;
    const QImage desktop = session.SetDesktopPicture();
    session.Store("PlaneNum", "-1");  // the picture alone
    QProcess host;
    host.setProcessEnvironment(session.x.environment());
    host.start(QStringLiteral(HOST_WINDOW), {});
    // The host program prints its window id as its first line of output; the test waits up to ten
    // seconds for it.
    ASSERT_TRUE(host.waitForReadyRead(10000));
    const QString hostId = QString::fromLatin1(host.readLine()).trimmed();
    ASSERT_FALSE(hostId.isEmpty());

    QProcess& preview = session.Start({"/p", hostId});
    EXPECT_TRUE(session.EnteredHost(hostId)) << "the saver did not enter its host window";
    EXPECT_FALSE(session.Ended(preview, 500));
    // The host shows the top-left of the desktop picture, as the saver captured it.
    const auto place = session.x.geometry(hostId);
    ASSERT_TRUE(place);
    // Three points within the host window's top-left 100 x 100, each compared with the desktop
    // picture at the same offset from its origin.
    const QPoint points[] = {QPoint(10, 10), QPoint(60, 40), QPoint(90, 90)};
    const auto showsTheDesktop = [&](const QImage& screen) {
        return std::all_of(std::begin(points), std::end(points), [&](const QPoint& at) {
            // The valid() test keeps each read inside the screenshot if part of the host lies
            // off-screen.
            return screen.valid(place->x + at.x(), place->y + at.y()) &&
                   screen.pixel(place->x + at.x(), place->y + at.y()) == desktop.pixel(at);
        });
    };
    const QImage screen = session.ScreenshotShowing(showsTheDesktop);
    for (const QPoint at : points)
        EXPECT_EQ(screen.pixel(place->x + at.x(), place->y + at.y()), desktop.pixel(at)) << at.x() << "," << at.y();

    // Killing the host takes its window away, and the preview must notice and end.
    host.kill();
    host.waitForFinished();
    ASSERT_TRUE(session.Ended(preview)) << "the preview outlived its host";
}

TEST(PreviewProgram, AHandleThatNamesNoWindowEndsAtOnce) {
    SaverSession session;
    // A handle that names no window; the preview must end within five seconds with code 0.
    QProcess& preview = session.Start({"/p", "12345"});
    ASSERT_TRUE(session.Ended(preview, 5000));
    EXPECT_EQ(preview.exitCode(), 0);
}

TEST(PasswordProgram, APasswordSetWithAGuardsTheSaver) {
    SaverSession session;
    QProcess& change = session.Start({"/a"});
    const auto dialog = session.x.waitForWindow("^Change Screen Saver Password$");
    ASSERT_TRUE(dialog);
    // Tab moves from the new-password field to the confirmation field.
    ASSERT_TRUE(session.Type(*dialog, "Secret 42\tSecret 42"));
    session.x.run("xdotool", {"key", "Return"});
    ASSERT_TRUE(session.Ended(change));

    EXPECT_EQ(session.Stored(kUsePasswordValue, kDesktopKey), "1");
    const std::string hash = session.Stored(kPasswordHashValue, kDesktopKey);
    // rfind from position 0 checks for a prefix; "$y$" is the crypt prefix of a yescrypt hash.
    EXPECT_EQ(hash.rfind("$y$", 0), 0u) << hash;
    // The password itself must appear nowhere in the file.
    EXPECT_EQ(testing::ReadFile(session.file.path()).find("Secret 42"), std::string::npos);

    QProcess& saver = testing::StartLockedSaver(session);
    // The first move is only stored; the second is far enough from it to ask for the password.
    session.Move(210, 210);
    session.Move(300, 300);
    const auto check = session.x.waitForWindow(testing::kCheckDialog);
    ASSERT_TRUE(check) << "moving the mouse did not ask for the password";
    session.Type(*check, "wrong");
    session.x.run("xdotool", {"key", "Return"});
    testing::WaitOutAWrongPassword(session, *check);
    // A wrong password leaves the saver running.
    EXPECT_EQ(saver.state(), QProcess::Running);
    session.Type(*check, "Secret 42");
    session.x.run("xdotool", {"key", "Return"});
    ASSERT_TRUE(session.EndedAfterReport(saver)) << "the right password did not close the saver";
}

TEST(SaverProgram, TellsEachEnabledPartnerThatItLeaves) {
    SaverSession session;
    QUdpSocket partner0, partner3;
    // Each socket binds port 4040 on its own loopback address, so each one receives only the
    // datagrams sent to that address.
    ASSERT_TRUE(partner0.bind(QHostAddress("127.0.0.1"), 4040));
    ASSERT_TRUE(partner3.bind(QHostAddress("127.0.0.2"), 4040));
    // One character for each of partner slots 0 to 8; a '1' enables a slot, here slots 0, 3 and 5.
    session.Store("CommEna", "100101000");
    session.Store("IPname 0", "127.0.0.1");
    session.Store("IPname 3", "127.0.0.2");
    session.Store("IPname 5", "");  // enabled without a name: its send fails
    // Slot 1 shares partner 0's address, so a second "E" at partner 0 would mean the disabled slot
    // was sent to.
    session.Store("IPname 1", "127.0.0.1");  // named but not enabled

    QProcess& saver = session.Start({"/s"});
    const auto window = session.x.waitForWindow(kSaverWindow);
    ASSERT_TRUE(window);
    session.x.pressKey(*window, "Escape");
    ASSERT_TRUE(session.EndedAfterReport(saver));

    auto received = [](QUdpSocket& socket) {
        QStringList datagrams;
        // Waits up to two seconds for a first datagram, then drains every pending one, so a
        // repeated "E" would show up as a second entry.
        socket.waitForReadyRead(2000);
        while (socket.hasPendingDatagrams()) datagrams << QString::fromLatin1(socket.receiveDatagram().data());
        return datagrams;
    };
    EXPECT_EQ(received(partner0), QStringList{"E"});
    EXPECT_EQ(received(partner3), QStringList{"E"});
}

// Without a connection to its display the program says so in one line that names the display, and
// ends with status 1: a display nobody serves, and one whose server has no client slot left.
TEST(SaverProgram, WithoutItsDisplayItSaysWhichAndEndsWithStatus1) {
    // Capping the server at 64 clients lets the filler take every slot.
    SaverSession session({"-maxclients", "64"});
    ASSERT_TRUE(session.x.running());
    testing::ProbeWindow filler(session, {"fill"});
    // The filler reports "full" once no client slot is left.
    ASSERT_EQ(filler.id(), "full") << "the server's client slots could not be filled";
    const struct {
        const char* what;
        QString display;
        QString said;
    } cases[] = {
        {"every client slot taken", session.x.display(),
         "Cannot connect to the X display \"%1\": Maximum number of clients reached."},
        {"no server there", ":9999", "Cannot connect to the X display \"%1\"."},
    };
    for (const auto& c : cases) {
        // Each case is run in saver, play and settings mode.
        for (const char* mode : {"/s", "/g", "/c"}) {
            SCOPED_TRACE(std::string(c.what) + " " + mode);
            // Keeps the program's standard error so that its message can be read below.
            session.keepErrors = true;
            QProcessEnvironment display;
            display.insert("DISPLAY", c.display);
            display.insert("PULSE_SERVER", "unix:/nonexistent");
            QProcess& program = session.Start({mode}, display);
            ASSERT_TRUE(session.Ended(program));
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 1);
            const std::string said = program.readAllStandardError().trimmed().toStdString();
            // %1 is replaced by the display the program was given.
            EXPECT_EQ(said, c.said.arg(c.display).toStdString());
        }
    }
}

// The report of a lock is the lock's own, though another process shows it: its length, the jets, and
// each player by name, a partner's with the bytes it was stored with; the lock's process has ended.
TEST(SaverProgram, TheReportOfALockIsItsOwnThoughAnotherProcessShowsIt) {
    SaverSession session;
    // The accessibility bus lets the test read the report's text.
    const testing::AccessibilityBus reader(session.x);
    ASSERT_TRUE(reader.running()) << "no accessibility bus";
    session.Store("DisplayStat", " 1");
    session.Store("PlaneNum", " 1");
    session.Store("EnaShot", " 0");
    session.Store("CommEna", "100000000");
    // The name holds a single non-ASCII byte; the report must show that same byte, which is why
    // the expected line is read as Latin-1.
    session.Store("IPname 0", "Zo\xEB's machine");
    QProcessEnvironment environment = reader.environment();
    environment.insert("PULSE_SERVER", "unix:/nonexistent");
    QProcess& saver = session.Start({"/s"}, environment);
    const auto window = session.x.waitForWindow(kSaverWindow);
    ASSERT_TRUE(window);
    session.x.pressKey(*window, "Escape");
    const std::optional<QString> report =
        reader.waitForTextWith({"This Session was 00:00:", "PLANE", "KILLED", " ------ Me ------"});
    ASSERT_TRUE(report) << "no report came";
    // The saver process must end while the report is still on screen, shown by another process.
    EXPECT_TRUE(session.EndedWithStatus0(saver)) << "the lock's process waits on its report";
    const QStringList lines = report->split('\n');
    const QStringList expected = {
        "          1                0       0       0     0",
        "          2                0       0       0     0",
        "",
        " ------ Me ------          0       0       0     0",
        QString::fromLatin1("Zo\xEB's machine      0       0       0     0"),
        "",
    };
    // The first four lines, which carry the session's length and the column headings, are skipped;
    // the last expected entry is empty because the text ends with a line break.
    EXPECT_EQ(lines.mid(4).join('\n').toStdString(), expected.join('\n').toStdString());
    const auto box = session.x.waitForWindow("^Vorlan Screen Saver$");
    ASSERT_TRUE(box);
    // Return presses the report box's OK.
    session.x.pressKey(*box, "Return");
    EXPECT_TRUE(session.x.waitForWindowGone("^Vorlan Screen Saver$")) << "OK did not close the report";
}

}  // namespace
}  // namespace vorlan
