// What a person sees and clicks in the real program: a bar's top arrow in the settings
// dialog, the credit on a dark desktop, and the first picture of the saver.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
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
    // The credit on the top edge, from 60 pixels left of the centre: its letters must stand
    // out from what lies round them.
    int light = 0, dark = 0;
    session.ScreenshotShowing([&](const QImage& screen) {
        light = dark = 0;
        if (screen.width() < 452 + 90 || screen.height() < 16) return false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 452; x < 452 + 90; ++x) {
                const int grey = qGray(screen.pixel(x, y));
                light += grey > 160;
                dark += grey < 80;
            }
        }
        return light > 300 && dark > 60;
    });
    EXPECT_GT(light, 300) << "the credit has no light ground on a black desktop";
    EXPECT_GT(dark, 60) << "the credit's letters are missing";

    session.Move(520, 420);
    session.Move(560, 460);
    ASSERT_TRUE(session.EndedAfterReport(saver));
    EXPECT_EQ(saver.exitCode(), 0);
}

// How long the screen is watched once the saver's picture shows: a compositing manager lets go of a
// full-screen window (the server maps it again, painting its background) a moment after it appears.
constexpr int kWatchAfterPictureMs = 1500;

// The share of black in each picture the screen shows, in thousandths, from before the saver starts
// until a while after its picture shows: the desktop's first. Pictures of the whole screen taken back
// to back catch each picture the screen shows, however briefly.
QList<int> BlackSharesSeenAtStart(SaverSession& session, const QString& mode, QProcess*& saver) {
    QProcess shots;
    shots.setProcessEnvironment(session.x.environment());
    shots.start(QStringLiteral(X_PROBE), {"shots", "60000"});
    if (!shots.waitForReadyRead(10000) || shots.readLine().trimmed() != "ready") return {};
    saver = &session.Start({mode});
    QList<int> shares;
    QElapsedTimer clock;
    clock.start();
    qint64 pictureSeenAt = -1;  // the saver's: the second picture seen
    while (clock.elapsed() < 30000 && (pictureSeenAt < 0 || clock.elapsed() < pictureSeenAt + kWatchAfterPictureMs)) {
        shots.waitForReadyRead(100);
        while (shots.canReadLine()) shares << shots.readLine().trimmed().toInt();
        if (pictureSeenAt < 0 && shares.size() >= 2) pictureSeenAt = clock.elapsed();
    }
    shots.closeWriteChannel();  // the probe stops
    shots.waitForFinished(10000);
    for (const QByteArray& line : shots.readAllStandardOutput().trimmed().split('\n'))
        if (!line.isEmpty()) shares << line.toInt();
    return shares;
}

// From the start of the saver and of play mode the screen shows the desktop, then the saver's
// picture of it: never a black screen between the two, also when the saver starts again the moment
// it ended, as an idle hook starts it. On a bare X server the desktop is the root's picture; a
// compositing window manager (xfwm4) shows no picture of the root, so there another program's
// window fills the screen, as a desktop's does.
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
        for (const char* mode : {"/s", "/g", "/s", "/g"}) {
            SCOPED_TRACE(mode);
            QProcess* saver = nullptr;
            const QList<int> black = BlackSharesSeenAtStart(session, mode, saver);
            ASSERT_TRUE(saver);
            ASSERT_GE(black.size(), 2) << "the saver's picture never showed";
            for (int share : black) EXPECT_LT(share, 500) << "a mostly black screen showed";
            ASSERT_TRUE(session.x.waitForWindow("^Screen saver$"));
            session.x.run("xdotool", {"key", "Escape"});
            EXPECT_TRUE(session.EndedWithStatus0(*saver));
        }
    }
}

// Whatever the X server paints of the saver's window by itself, before the program has painted it
// again, is the desktop: here the program is held still while a window over it comes and goes, so
// that all the screen shows of it is what the server paints.
TEST(SaverProgram, WhatTheServerPaintsOfTheSaverByItselfIsTheDesktop) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    const QImage desktop = session.SetDesktopPicture();
    session.Store("PlaneNum", "-1");
    session.Store("EnaTh", " 0");
    session.Store("DisplayStat", " 0");
    const QRect whole(0, 0, session.x.width(), session.x.height());
    const auto shareOf = [](const QImage& screen, auto&& counts) {
        int hits = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) hits += counts(x, y, screen.pixel(x, y));
        return hits * 1000LL / (screen.width() * screen.height());
    };
    const auto liveShare = [&](const QImage& screen) {
        return shareOf(screen, [](int, int, QRgb pixel) { return pixel == kLive; });
    };
    for (const char* mode : {"/s", "/g"}) {
        SCOPED_TRACE(mode);
        QProcess& saver = session.Start({mode});
        ASSERT_TRUE(session.x.waitForWindow("^Screen saver$"));
        const pid_t pid = static_cast<pid_t>(saver.processId());
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        {
            ForeignWindow over(session, "overlay", whole);
            QImage screen;
            for (int look = 0; look < 50 && liveShare(screen = session.Screenshot()) < 990; ++look)
                QThread::msleep(100);
            ASSERT_GE(liveShare(screen), 990) << "the window over the saver did not show";
        }
        QImage screen;
        for (int look = 0; look < 50 && liveShare(screen = session.Screenshot()) > 0; ++look) QThread::msleep(100);
        ASSERT_EQ(liveShare(screen), 0) << "the window over the saver did not go";
        EXPECT_LT(shareOf(screen, [](int, int, QRgb pixel) { return qGray(pixel) < 8; }), 10)
            << "the server painted the saver's window black";
        EXPECT_GE(shareOf(screen, [&](int x, int y, QRgb pixel) { return pixel == desktop.pixel(x, y); }), 990)
            << "the server painted something other than the desktop";
        ::kill(pid, SIGCONT);
        session.x.run("xdotool", {"key", "Escape"});
        EXPECT_TRUE(session.EndedWithStatus0(saver));
    }
}

}  // namespace
}  // namespace vorlan
