// The saver as a lock on a scaled desktop: the password dialog stands wholly on the monitor the
// pointer is on, at the scales a desktop sets with Xft.dpi, and moves wholly onto the monitor
// that is left when the other is taken out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "lock_probes.h"
#include "saver_session.h"
#include "support/qt_print.h"

namespace vorlan {
namespace {

using namespace testing;

const QRect kLeftMonitor(0, 0, 1920, 1080), kRightMonitor(1920, 0, 1920, 1080);
constexpr int kDialogMinimumWidth = 320;  // the dialog's own, before the scale

// The desktop's scale as a desktop sets it: the X resources every toolkit reads at its start.
void ScaleTheDesktop(SaverSession& session, int dpi) {
    const QString path = QString::fromStdString((session.dir / "resources").string());
    QFile resources(path);
    ASSERT_TRUE(resources.open(QIODevice::WriteOnly));
    resources.write(QStringLiteral("Xft.dpi: %1\n").arg(dpi).toLatin1());
    resources.close();
    ASSERT_TRUE(session.x.run("xrdb", {"-nocpp", "-merge", path}));
    ASSERT_TRUE(session.x.run("xrdb", {"-query"})->contains(QStringLiteral("Xft.dpi:\t%1").arg(dpi)));
}

// Waits up to five seconds for the window to stand wholly inside the monitor; where it stands then.
QRect WaitUntilWhollyOn(SaverSession& session, const QString& window, const QRect& monitor) {
    QElapsedTimer clock;
    clock.start();
    QRect place = PlaceOf(session, window);
    while (!monitor.contains(place) && clock.elapsed() < 5000) {
        QThread::msleep(50);
        place = PlaceOf(session, window);
    }
    return place;
}

TEST(ScaledLock, ThePasswordDialogStandsWhollyOnThePointersMonitor) {
    const struct {
        int dpi;
        qreal scale;
    } scales[] = {{96, 1}, {144, 1.5}, {192, 2}};
    for (const auto& s : scales) {
        SCOPED_TRACE(::testing::Message() << "Xft.dpi " << s.dpi);
        SaverSession session(3840, 1080);
        ASSERT_TRUE(session.x.running());
        ASSERT_NO_FATAL_FAILURE(AddModeOfOneMonitor(session));
        ASSERT_NO_FATAL_FAILURE(SplitIntoTwoMonitors(session));
        ASSERT_NO_FATAL_FAILURE(ScaleTheDesktop(session, s.dpi));
        SetPassword(session);
        StillSaver(session);
        QProcess& saver = StartLockedSaver(session);
        const auto dialog = AskForThePasswordOnTheRightMonitor(session);
        ASSERT_TRUE(dialog) << "the move did not ask for the password";

        QRect place = WaitUntilWhollyOn(session, *dialog, kRightMonitor);
        EXPECT_TRUE(kRightMonitor.contains(place)) << "the dialog stands at " << ::testing::PrintToString(place);
        EXPECT_GE(place.width(), kDialogMinimumWidth * s.scale) << "the dialog is not scaled";

        // The check after a change of the screen works in the same units.
        session.x.run("xrandr", {"--delmonitor", "right"});
        ASSERT_TRUE(ResizeScreen(session, kLeftMonitor.size())) << "the screen did not shrink";
        place = WaitUntilWhollyOn(session, *dialog, kLeftMonitor);
        EXPECT_TRUE(kLeftMonitor.contains(place))
            << "the dialog stands at " << ::testing::PrintToString(place) << " once the right monitor is gone";
        EXPECT_EQ(saver.state(), QProcess::Running);
        Unlock(session, saver);
    }
}

}  // namespace
}  // namespace vorlan
