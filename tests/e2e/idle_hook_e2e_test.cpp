// The saver as a desktop's idle hook runs it: xautolock starts "vorlan /s" to lock the screen and
// waits for that process to end before it can lock again.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <optional>

#include "lock_probes.h"
#include "saver_session.h"
#include "window_manager.h"

namespace vorlan {
namespace {

using testing::SaverSession;
using testing::WindowManager;

const QString kReport = QStringLiteral("^Vorlan Screen Saver$");

// Waits up to ten seconds for the condition.
template <typename Condition>
bool Eventually(Condition&& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 10000) return false;
        QThread::msleep(50);
    }
    return true;
}

// xautolock with the saver as its locker; each time the locker ends, its exit status is written to a
// line of the log.
class IdleHook {
public:
    explicit IdleHook(SaverSession& session) : session_(session), log_(session.dir / "locker.log") {
        const QString locker =
            QStringLiteral("%1 /s; echo $? >> %2").arg(testing::ProgramPath(), QString::fromStdString(log_.string()));
        hook_ = &session.StartBeside("xautolock", {"-time", "10", "-locker", locker, "-nowlocker", locker});
    }

    // xautolock marks the root window once it is ready to take orders.
    bool Ready() const {
        return Eventually([&] {
            return session_.x.run("xprop", {"-root", "XAUTOLOCK_SEMAPHORE_PID"}).value_or("").contains("=");
        });
    }

    // What a person's lock key does, pressed again each second until a lock shows: the lock's window.
    // xautolock may not listen yet when the first order comes (it marks the root before it does), and
    // it runs one locker at a time, so an order while one starts changes nothing.
    std::optional<QString> LockNow() const {
        std::optional<QString> lock;
        for (int second = 0; second < 15 && !lock; ++second) {
            session_.x.run("xautolock", {"-locknow"});
            lock = session_.x.waitForWindow(testing::kSaverWindow, 1000);
        }
        return lock;
    }

    // The exit status of each locker that has ended, in order.
    QStringList Ended() const {
        QFile file(QString::fromStdString(log_.string()));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    SaverSession& session_;
    std::filesystem::path log_;
    QProcess* hook_ = nullptr;
};

QStringList VisibleWindows(SaverSession& session, const QString& title) {
    return session.x.run("xdotool", {"search", "--onlyvisible", "--name", title})
        .value_or("")
        .split('\n', Qt::SkipEmptyParts);
}

// The window's place among the root's children, top first; a window a window manager framed counts
// at its frame's place.
std::optional<int> StackPlace(SaverSession& session, QString window) {
    const QRegularExpression parent(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    const QRegularExpression root(QStringLiteral("Root window id: (0x[0-9a-f]+)"));
    for (int up = 0; up < 8; ++up) {
        const QString info = session.x.run("xwininfo", {"-tree", "-id", window}).value_or("");
        const QString above = parent.match(info).captured(1);
        if (above.isEmpty()) return std::nullopt;
        if (above == root.match(info).captured(1)) break;
        window = above;
    }
    const qulonglong id = window.toULongLong(nullptr, 0);
    const QStringList children = session.x.run("xwininfo", {"-root", "-children"}).value_or("").split('\n');
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "));
    int place = 0;
    for (const QString& line : children) {
        const QRegularExpressionMatch match = child.match(line);
        if (!match.hasMatch()) continue;
        if (match.captured(1).toULongLong(nullptr, 16) == id) return place;
        ++place;
    }
    return std::nullopt;
}

// Whether the first window stands above the second.
bool Above(SaverSession& session, const QString& upper, const QString& lower) {
    const std::optional<int> up = StackPlace(session, upper), down = StackPlace(session, lower);
    return up && down && *up < *down;
}

// Unlocks with the password; a window manager may have asked for it already, once the saver (the
// hook's, not the session's) has seen the pointer it moved.
void Unlock(SaverSession& session) {
    if (const auto saver = session.x.waitForWindow(testing::kSaverWindow, 0)) session.x.waitForEventsHandled(*saver);
    if (!session.x.waitForWindow(testing::kCheckDialog, 0)) session.x.run("xdotool", {"key", "Escape"});
    const auto check = session.x.waitForWindow(testing::kCheckDialog);
    ASSERT_TRUE(check) << "Esc did not ask for the password";
    ASSERT_TRUE(session.Type(*check, testing::kSecret));
    session.x.run("xdotool", {"key", "Return"});
}

// With statistics on, the report follows each unlock. The process the hook started for the lock has
// ended by then with status 0, so the hook locks again at once, over the report still up.
class IdleHookProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(IdleHookProgram, LocksAgainWhileTheReportOfTheLastLockIsUp) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    std::optional<WindowManager> manager;
    if (*GetParam()) {
        ASSERT_TRUE(manager.emplace(session.x, GetParam()).running());
    }
    testing::SetPassword(session);
    session.Store("DisplayStat", " 1");
    session.Store("PlaneNum", "-1");
    session.Store("EnaTh", " 0");
    IdleHook hook(session);
    ASSERT_TRUE(hook.Ready()) << "xautolock did not start";

    ASSERT_TRUE(hook.LockNow()) << "the hook did not start the saver";
    Unlock(session);
    const auto report = session.x.waitForWindow(kReport);
    ASSERT_TRUE(report) << "no report after the unlock";
    ASSERT_TRUE(Eventually([&] { return hook.Ended() == QStringList{"0"}; }))
        << "the process the hook started for the lock has not ended with status 0: " << hook.Ended().join(' ').toStdString();
    EXPECT_EQ(session.Stored("IsRunning"), "0");
    ASSERT_TRUE(Eventually([&] { return VisibleWindows(session, testing::kSaverWindow).isEmpty(); }));
    EXPECT_EQ(VisibleWindows(session, kReport), QStringList{*report}) << "the report is not up alone";

    const auto again = hook.LockNow();
    ASSERT_TRUE(again) << "the hook could not lock again while the report was up";
    EXPECT_TRUE(Eventually([&] { return Above(session, *again, *report); })) << "the lock does not cover the report";
    EXPECT_EQ(testing::GrabsOfAnotherClient(session), testing::kBothRefused);

    Unlock(session);
    ASSERT_TRUE(Eventually([&] { return hook.Ended() == QStringList{"0", "0"}; }));
    ASSERT_TRUE(Eventually([&] { return VisibleWindows(session, kReport).size() == 2; }))
        << "each unlock has its report";
    for (const QString& each : VisibleWindows(session, kReport)) session.x.pressKey(each, "Return");
    EXPECT_TRUE(Eventually([&] { return VisibleWindows(session, kReport).isEmpty(); })) << "OK did not close a report";
}

INSTANTIATE_TEST_SUITE_P(BareAndManaged, IdleHookProgram, ::testing::Values("", "openbox"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "NoWindowManager"); });

}  // namespace
}  // namespace vorlan
