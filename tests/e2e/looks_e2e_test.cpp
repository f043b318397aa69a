// What a person sees and clicks in the real program: a bar's top arrow in the settings
// dialog, the credit on a dark desktop, and the first picture of the saver.
#include <gtest/gtest.h>

#include <QThread>
#include <optional>

#include "dialogs/form_layout.h"
#include "lock_probes.h"
#include "saver_session.h"
#include "window_manager.h"

namespace vorlan {
namespace {

using testing::ForeignWindow;
using testing::kLive;
using testing::SaverSession;
using testing::WindowManager;

TEST(SettingsDialogProgram, AClickOnEventTimingsTopArrowThenEnterSavesOneSecondMore) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    QProcess& program = session.Start({"/c"});
    const auto window = session.x.waitForWindow("^Vorlan Screen Saver$");
    ASSERT_TRUE(window) << "no settings dialog appeared";
    const auto geometry = session.x.geometry(*window);
    ASSERT_TRUE(geometry);

    // The first bar stands in the panel at (120, 600) twips, the panel at (120, 120);
    // its top arrow is the bar's top few pixels.
    const int x = geometry->x + Pixels(120 + 120) + Pixels(135) / 2;
    const int y = geometry->y + Pixels(120 + 600) + 3;
    ASSERT_TRUE(session.x.run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y)}));
    ASSERT_TRUE(session.Click());
    QThread::msleep(200);
    ASSERT_TRUE(session.x.pressKey(*window, "Return"));
    ASSERT_TRUE(session.Ended(program, 15000)) << "Enter did not close the dialog";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(session.Stored("EventInt"), " 7000");
}

TEST(SaverProgram, TheCreditReadsOnABlackDesktop) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    QImage black(1024, 768, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString path = QString::fromStdString((session.dir / "black.png").string());
    ASSERT_TRUE(black.save(path));
    session.x.run("display", {"-window", "root", path});
    session.Store("PlaneNum", "-1");  // no jets: the picture alone
    session.Move(500, 400);

    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow("^Screen saver$"));
    QThread::msleep(300);
    const QImage screen = session.Screenshot();
    // The credit on the top edge, from 60 pixels left of the centre: its letters must stand
    // out from what lies round them.
    int light = 0, dark = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 452; x < 452 + 90; ++x) {
            const int grey = qGray(screen.pixel(x, y));
            light += grey > 160;
            dark += grey < 80;
        }
    }
    EXPECT_GT(light, 300) << "the credit has no light ground on a black desktop";
    EXPECT_GT(dark, 60) << "the credit's letters are missing";

    session.Move(520, 420);
    session.Move(560, 460);
    ASSERT_TRUE(session.EndedAfterReport(saver));
    EXPECT_EQ(saver.exitCode(), 0);
}

// From the start of the saver and of play mode the screen shows the desktop, then the saver's
// picture of it: never a black screen between the two. Pictures of the whole screen taken back to
// back catch each picture the screen shows, however briefly. On a bare X server the desktop is the
// root's picture; a compositing window manager (xfwm4) shows no picture of the root, so there
// another program's window fills the screen, as a desktop's does.
TEST(SaverProgram, TheDesktopsPictureIsTheFirstThingSeenNeverABlackScreen) {
    for (const char* manager : {"", "xfwm4"}) {
        SCOPED_TRACE(*manager ? manager : "no window manager");
        SaverSession session(3840, 2160);
        ASSERT_TRUE(session.x.running());
        std::optional<WindowManager> compositor;
        std::optional<ForeignWindow> desktop;
        if (*manager) {
            ASSERT_TRUE(compositor.emplace(session.x, manager).running()) << manager << " did not start";
            desktop.emplace(session, "window", QRect(0, 0, session.x.width(), session.x.height()));
            ASSERT_FALSE(desktop->id().isEmpty());
            for (int look = 0; look < 20 && session.Screenshot().pixel(1920, 1080) != kLive; ++look)
                QThread::msleep(100);
        } else {
            session.SetDesktopPicture();
        }
        session.Store("PlaneNum", "-1");  // the picture and its credit alone
        session.Store("EnaTh", " 0");
        session.Store("DisplayStat", " 0");
        for (const char* mode : {"/s", "/g"}) {
            SCOPED_TRACE(mode);
            QProcess shots;
            shots.setProcessEnvironment(session.x.environment());
            shots.start(QStringLiteral(X_PROBE), {"shots", "6000"});
            ASSERT_TRUE(shots.waitForReadyRead(10000));
            ASSERT_EQ(shots.readLine().trimmed(), "ready");
            QProcess& saver = session.Start({mode});
            ASSERT_TRUE(session.x.waitForWindow("^Screen saver$"));
            ASSERT_TRUE(shots.waitForFinished(30000));
            // The share of black in each picture seen, in thousandths: the desktop's first.
            const QList<QByteArray> black = shots.readAllStandardOutput().trimmed().split('\n');
            ASSERT_GE(black.size(), 2) << "the saver's picture never showed";
            for (const QByteArray& share : black) EXPECT_LT(share.toInt(), 500) << "a mostly black screen showed";
            session.x.run("xdotool", {"key", "Escape"});
            EXPECT_TRUE(session.EndedWithStatus0(saver));
        }
    }
}

}  // namespace
}  // namespace vorlan
