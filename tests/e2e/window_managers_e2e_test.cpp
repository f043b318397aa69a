// The saver as a lock under real window managers, on one monitor and on two, against all that
// a window manager can do to a window and that another program can ask of it; and play mode,
// which fills the whole screen under each of them.
#include <gtest/gtest.h>

#include <QThread>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lock_probes.h"
#include "saver_session.h"
#include "window_manager.h"
#include "support/qt_print.h"
#include "support/wait_until.h"

namespace vorlan {
namespace {

using namespace testing;

struct Layout {
    const char* name;
    int width;
    int height;
    std::vector<QRect> monitors;
};

const Layout kLayouts[] = {
    {"one monitor", 1920, 1080, {QRect(0, 0, 1920, 1080)}},
    {"two monitors", 3840, 1080, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}},
};

// Each window manager in turn: the stacking ones as they come, and the tiling i3.
class UnderWindowManager : public ::testing::TestWithParam<const char*> {
protected:
    // Runs the check on each layout, every time on a fresh X server with the window manager and
    // the still saver's settings.
    void OnEachLayout(const std::function<void(SaverSession&, WindowManager&, const Layout&)>& check) {
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(layout.name);
            SaverSession session(layout.width, layout.height);
            ASSERT_TRUE(session.x.running());
            if (layout.monitors.size() > 1) SplitIntoTwoMonitors(session);
            WindowManager manager(session.x, GetParam());
            ASSERT_TRUE(manager.running()) << GetParam() << " did not start";
            StillSaver(session);
            check(session, manager, layout);
        }
    }
};

// What a window manager is asked to do to the saver's window, or does of itself.
struct Disturbance {
    const char* what;
    std::function<void(SaverSession&, WindowManager&, const QString& window)> act;
    const char* onlyUnder = nullptr;  // a window manager's own commands
};

void Run(SaverSession& session, const char* program, const QStringList& arguments) {
    session.x.run(program, arguments);  // refused requests are as good as granted ones here
}

std::vector<Disturbance> Disturbances() {
    const auto wmctrl = [](QStringList arguments) {
        return [arguments](SaverSession& session, WindowManager&, const QString& window) {
            Run(session, "wmctrl", QStringList{"-i", "-r", window} + arguments);
        };
    };
    const auto i3 = [](QString command) {
        return [command](SaverSession& session, WindowManager&, const QString& window) {
            Run(session, "i3-msg", {QString(command).replace("W", window)});
        };
    };
    return {
        {"switch desktop", [](SaverSession& s, WindowManager&, const QString&) { Run(s, "xdotool", {"set_desktop", "1"}); }},
        {"show desktop", [](SaverSession& s, WindowManager&, const QString&) { Run(s, "wmctrl", {"-k", "on"}); }},
        {"move to another desktop", wmctrl({"-t", "1"})},
        {"minimize", [](SaverSession& s, WindowManager&, const QString& w) { Run(s, "xdotool", {"windowminimize", w}); }},
        {"maximize", wmctrl({"-b", "add,maximized_vert,maximized_horz"})},
        {"move and resize", wmctrl({"-e", "0,300,200,800,600"})},
        {"below others",
         [](SaverSession& s, WindowManager&, const QString& w) {
             Run(s, "wmctrl", {"-i", "-r", w, "-b", "remove,above"});
             Run(s, "wmctrl", {"-i", "-r", w, "-b", "add,below"});
         }},
        {"leave full screen", wmctrl({"-b", "remove,fullscreen"})},
        {"window manager replaced",
         [](SaverSession&, WindowManager& manager, const QString&) { EXPECT_TRUE(manager.Replace()); }},
        {"i3 workspace", i3("workspace 2"), "i3"},
        {"i3 scratchpad", i3("[id=W] move scratchpad"), "i3"},
        {"i3 move to workspace", i3("[id=W] move container to workspace 3"), "i3"},
        {"i3 floating", i3("[id=W] floating toggle"), "i3"},
    };
}

// From its first moments to the right password, nothing the window manager does shows the live
// desktop or lets another program take the keyboard or the pointer.
TEST_P(UnderWindowManager, NothingItDoesOpensTheLock) {
    OnEachLayout([](SaverSession& session, WindowManager& manager, const Layout& layout) {
        SetPassword(session);
        QProcess& saver = StartLockedSaver(session);
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window);
        ColourTheLiveRoot(session);
        std::vector<std::unique_ptr<ForeignWindow>> others;  // one on each monitor, mapped after the start
        for (const QRect& monitor : layout.monitors)
            others.push_back(std::make_unique<ForeignWindow>(
                session, "window", QRect(monitor.center() - QPoint(300, 200), QSize(600, 400))));
        // The window manager's time to place, raise and focus the new windows, which must not
        // show over the lock meanwhile or after.
        QThread::msleep(2000);
        EXPECT_EQ(LivePixelsShown(session), 0) << "the live desktop shows from the start";

        for (const Disturbance& disturbance : Disturbances()) {
            if (disturbance.onlyUnder && disturbance.onlyUnder != manager.name()) continue;
            SCOPED_TRACE(disturbance.what);
            GrabContender contender(session, 2000);
            disturbance.act(session, manager, *window);
            EXPECT_EQ(contender.Outcome(), kNeverWon) << "another program took keyboard or pointer";
            ASSERT_EQ(saver.state(), QProcess::Running);
            EXPECT_EQ(LivePixelsShown(session), 0) << "the live desktop shows";
        }
        Unlock(session, saver);
        EXPECT_EQ(GrabsOfAnotherClient(session), kBothGranted) << "the grabs outlived the saver";
    });
}

// In the password dialog: the Menu key, then Esc and the "show desktop" shortcut typed at once.
// A menu that closed would let go of the keyboard just then.
TEST(LockUnderWindowManagers, KeysTypedFastInTheDialogLeaveTheLockAsItWas) {
    SaverSession session(1920, 1080);
    WindowManager openbox(session.x);
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    SetPassword(session);
    StillSaver(session);
    QProcess& saver = StartLockedSaver(session);
    ColourTheLiveRoot(session);
    session.x.run("xdotool", {"key", "Escape"});
    const auto check = session.x.waitForWindow(kCheckDialog);
    ASSERT_TRUE(check) << "Esc did not ask for the password";
    ASSERT_TRUE(session.x.waitForFocus(*check)) << "the password dialog did not get the keyboard";
    GrabContender contender(session, 2500);
    session.x.run("xdotool", {"key", "Menu"});
    session.x.waitForEventsHandled(*check);  // a menu would be up by now
    session.x.run("xdotool", {"key", "Escape", "super+d"});
    EXPECT_EQ(contender.Outcome(), kNeverWon) << "another program took keyboard or pointer";
    ASSERT_EQ(saver.state(), QProcess::Running);
    EXPECT_EQ(LivePixelsShown(session), 0) << "the live desktop shows";
    EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused);
    Unlock(session, saver);
}

// A monitor plugged in while locked: the screen grows, and so does the lock.
TEST(LockUnderWindowManagers, TheLockGrowsWithTheScreen) {
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "under openbox" : "no window manager");
        SaverSession session(2048, 1536);
        ASSERT_TRUE(session.x.running());
        session.x.run("xrandr", {"--fb", "1024x768"});  // the output keeps its mode: xrandr complains, the screen shrinks
        ASSERT_TRUE(session.x.run("xdpyinfo", {})->contains("1024x768 pixels"));
        std::optional<WindowManager> openbox;
        if (windowManager) {
            ASSERT_TRUE(openbox.emplace(session.x).running()) << "openbox did not start";
        }
        SetPassword(session);
        StillSaver(session);
        QProcess& saver = StartLockedSaver(session);
        ColourTheLiveRoot(session);
        GrabContender contender(session, 2000);
        ASSERT_TRUE(session.x.run("xrandr", {"--fb", "2048x1536"}));
        EXPECT_EQ(contender.Outcome(), kNeverWon) << "another program took keyboard or pointer";
        EXPECT_EQ(LivePixelsShown(session), 0) << "the live desktop shows";
        EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused);
        Unlock(session, saver);
    }
}

// The screen of two monitors side by side, and the output mode of one of them to shrink it to.
const QSize kOneMonitor(1920, 1080), kTwoMonitors(3840, 1080);

// Runs the check with no window manager and under openbox, each time on a fresh X server whose
// screen is two monitors wide and can shrink to one.
void WithAndWithoutAWindowManager(const std::function<void(SaverSession&)>& check) {
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "under openbox" : "no window manager");
        SaverSession session(kTwoMonitors.width(), kTwoMonitors.height());
        ASSERT_TRUE(session.x.running());
        ASSERT_NO_FATAL_FAILURE(AddModeOfOneMonitor(session));
        std::optional<WindowManager> openbox;
        if (windowManager) {
            ASSERT_TRUE(openbox.emplace(session.x).running()) << "openbox did not start";
        }
        check(session);
    }
}

// A second monitor plugged into the locked machine and taken out again, twelve times, while a panel
// moves itself to the screen's new bottom edge at the same moment, as panels and docks do: after
// each change the lock stands over the whole screen, and nothing of the live desktop shows.
TEST(LockUnderWindowManagers, TheLockFollowsEveryChangeOfTheScreenWhileAPanelFollowsItToo) {
    WithAndWithoutAWindowManager([](SaverSession& session) {
        ASSERT_TRUE(ResizeScreen(session, kOneMonitor));
        const Panel panel(session, 24);
        ASSERT_FALSE(panel.id().isEmpty());
        SetPassword(session);
        session.Store("EnaTh", " 0");  // jets fly, and no flash inverts the picture
        QProcess& saver = StartLockedSaver(session);
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window);
        ColourTheLiveRoot(session);
        for (int plugged = 1; plugged <= 12; ++plugged) {
            SCOPED_TRACE(::testing::Message() << "monitor plugged in for the " << plugged << ". time");
            ASSERT_TRUE(ResizeScreen(session, kTwoMonitors)) << "the screen did not grow";
            QThread::msleep(1000);  // what a second after the grow shows
            EXPECT_EQ(PlaceOf(session, *window), QRect(QPoint(), kTwoMonitors)) << "the lock kept its old size";
            EXPECT_EQ(LivePixelsShown(session), 0) << "the live desktop shows on the new monitor";
            ASSERT_TRUE(ResizeScreen(session, kOneMonitor)) << "the screen did not shrink";
            const auto shrunk = [&] { return PlaceOf(session, *window) == QRect(QPoint(), kOneMonitor); };
            WaitUntil(shrunk, kGuardMilliseconds, 50);
            EXPECT_EQ(PlaceOf(session, *window), QRect(QPoint(), kOneMonitor));
            ASSERT_EQ(saver.state(), QProcess::Running);
        }
        EXPECT_EQ(GrabsOfAnotherClient(session), kBothRefused);
        Unlock(session, saver);
    });
}

// The password dialog is up on the right monitor when that monitor is taken out: the screen
// shrinks to the left one, the dialog moves onto it, and the password typed there ends the saver.
TEST(LockUnderWindowManagers, ThePasswordDialogMovesOntoAMonitorThatIsLeft) {
    WithAndWithoutAWindowManager([](SaverSession& session) {
        ASSERT_NO_FATAL_FAILURE(SplitIntoTwoMonitors(session));
        SetPassword(session);
        StillSaver(session);
        QProcess& saver = StartLockedSaver(session);
        const auto dialog = AskForThePasswordOnTheRightMonitor(session);
        ASSERT_TRUE(dialog) << "the move did not ask for the password";
        ASSERT_GE(PlaceOf(session, *dialog).left(), 1920) << "the dialog did not open where the pointer is";

        session.x.run("xrandr", {"--delmonitor", "right"});
        ASSERT_TRUE(ResizeScreen(session, kOneMonitor)) << "the screen did not shrink";
        const QRect left(QPoint(), kOneMonitor);
        WaitUntil([&] { return left.contains(PlaceOf(session, *dialog)); }, kGuardMilliseconds, 50);
        const QRect place = PlaceOf(session, *dialog);
        EXPECT_TRUE(left.contains(place))
            << "the dialog stands at " << place.x() << "," << place.y() << ", off the screen that is left";
        EXPECT_EQ(saver.state(), QProcess::Running);
        Unlock(session, saver);
    });
}

// Play mode is no lock, but it fills every monitor from the start.
TEST_P(UnderWindowManager, PlayModeFillsTheWholeScreen) {
    OnEachLayout([](SaverSession& session, WindowManager&, const Layout&) {
        session.Store("DisplayStat", " 0");
        QProcess& play = session.Start({"/g"});
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window);
        ColourTheLiveRoot(session);
        WaitUntil([&] { return LivePixelsShown(session) == 0; }, kGuardMilliseconds, 100);
        EXPECT_EQ(LivePixelsShown(session), 0) << "play mode leaves part of the screen uncovered";
        EXPECT_EQ(GrabsOfAnotherClient(session), kBothGranted) << "play mode took keyboard or pointer";
        // Esc goes to whatever has the focus: once the window manager has given it to play mode.
        session.x.waitForFocus(*window);
        session.x.run("xdotool", {"key", "Escape"});
        EXPECT_TRUE(session.EndedWithStatus0(play)) << "play mode did not get the keys";
    });
}

INSTANTIATE_TEST_SUITE_P(RealWindowManagers, UnderWindowManager,
                         ::testing::Values("openbox", "i3", "metacity", "xfwm4", "icewm"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vorlan
