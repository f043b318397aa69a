// What the whole-program lock tests do from outside: set a password, start the saver as a
// lock, try the grabs as another program would, and see whether the live desktop shows.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>
#include <optional>
#include <string>

#include "platform/password.h"
#include "platform/password_dialogs.h"
#include "saver_session.h"

namespace vorlan::testing {

inline const QString kSaverWindow = QStringLiteral("^Screen saver$");
inline const QString kCheckDialog = QStringLiteral("^Screen Saver Password$");
inline constexpr char kSecret[] = "Secret 42";

// The root window's size as the X server has it now; empty when it cannot be read.
inline QSize RootSize(SaverSession& session) {
    const auto root = session.x.rootGeometry();
    return root ? QSize(root->width, root->height) : QSize();
}

// What a second X client gets when it tries to grab keyboard and pointer now.
inline std::string GrabsOfAnotherClient(SaverSession& session) {
    return session.x.run(QStringLiteral(X_PROBE), {"grab"}).value_or("no answer").trimmed().toStdString();
}
inline const std::string kBothGranted = "keyboard 0 pointer 0";
inline const std::string kBothRefused = "keyboard 1 pointer 1";  // AlreadyGrabbed

inline void SetPassword(SaverSession& session) {
    ScreenSaverPassword password(session.file);
    ASSERT_EQ(password.store(kSecret), std::nullopt);
    session.Store("DisplayStat", " 0");  // no report to wait for
}

// The desktop alone, still: no jets, no lightning, no events.
inline void StillSaver(SaverSession& session) {
    session.Store("PlaneNum", "-1");
    session.Store("EnaTh", " 0");
    session.Store("EventInt", " 0");
}

// Two monitors side by side on an X screen of 3840 × 1080, split by RandR, the right one primary.
inline void SplitIntoTwoMonitors(SaverSession& session) {
    ASSERT_TRUE(session.x.run("xrandr", {"--setmonitor", "left", "1920/508x1080/286+0+0", "screen"}));
    ASSERT_TRUE(session.x.run("xrandr", {"--setmonitor", "*right", "1920/508x1080/286+1920+0", "none"}));
    ASSERT_TRUE(session.x.run("xrandr", {"--listmonitors"})->contains("Monitors: 2"));
}

// Gives the screen's output the mode of one monitor, 1920 × 1080, for ResizeScreen to shrink to.
inline void AddModeOfOneMonitor(SaverSession& session) {
    ASSERT_TRUE(session.x.run("xrandr", {"--newmode", "1920x1080", "173.00", "1920", "2048", "2248", "2576", "1080",
                                         "1083", "1088", "1120", "-hsync", "+vsync"}));
    ASSERT_TRUE(session.x.run("xrandr", {"--addmode", "screen", "1920x1080"}));
}

// The saver with the password, its window up and its grabs taken.
inline QProcess& StartLockedSaver(SaverSession& session) {
    session.Move(200, 200);
    QProcess& saver = session.Start({"/s"});
    EXPECT_TRUE(session.x.waitForWindow(kSaverWindow));
    for (int look = 0; look < 50 && GrabsOfAnotherClient(session) != kBothRefused; ++look) QThread::msleep(100);
    return saver;
}

// Moves the pointer on the right of two monitors, as a person who comes back does: the password
// dialog's id once it shows.
inline std::optional<QString> AskForThePasswordOnTheRightMonitor(SaverSession& session) {
    session.Move(2800, 500);  // the first move the saver sees is only stored
    session.Move(2900, 600);
    return session.x.waitForWindow(kCheckDialog);
}

// Esc, the password, Return: the saver ends with status 0. The keys go to whatever has the
// focus, as a person's do. A window manager that moved the pointer has asked for the password already.
inline void Unlock(SaverSession& session, QProcess& saver) {
    session.WaitForProgramsToCatchUp();  // with any move of the pointer
    if (!session.x.waitForWindow(kCheckDialog, 0)) session.x.run("xdotool", {"key", "Escape"});
    const auto dialog = session.x.waitForWindow(kCheckDialog);
    ASSERT_TRUE(dialog) << "Esc did not ask for the password";
    EXPECT_TRUE(session.x.waitForFocus(*dialog)) << "the password dialog did not get the keyboard";
    session.x.run("xdotool", {"type", "--delay", "20", kSecret});
    session.x.run("xdotool", {"key", "Return"});
    EXPECT_TRUE(session.EndedWithStatus0(saver));
}

// A wrong password shuts the dialog's field for a second: waits until the dialog has taken the
// Return, then lets that second pass. The dialog's timer that opens the field is due before any key
// typed after it arrives, so those keys land in the open field however slow the program runs.
inline void WaitOutAWrongPassword(SaverSession& session, const QString& dialog) {
    session.x.waitForEventsHandled(dialog);
    QThread::msleep(PasswordCheckDialog::kRetryDelayMs + 100);  // a coarse timer may fire 5 % late
}

// A window another program maps and keeps until the object goes: the probe with these
// arguments, which prints the window's id.
class ProbeWindow {
public:
    ProbeWindow(SaverSession& session, const QStringList& arguments) {
        probe_.setProcessEnvironment(session.x.environment());
        probe_.start(QStringLiteral(X_PROBE), arguments);
        if (probe_.waitForReadyRead(10000)) id_ = QString::fromLatin1(probe_.readLine()).trimmed();
    }
    ~ProbeWindow() {
        probe_.kill();
        probe_.waitForFinished();
    }
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;
    const QString& id() const { return id_; }

private:
    QProcess probe_;
    QString id_;
};

class ForeignWindow : public ProbeWindow {
public:
    // kind: "window" (a plain top-level window) or "overlay" (override-redirect, as pop-ups are)
    ForeignWindow(SaverSession& session, const char* kind, const QRect& place)
        : ProbeWindow(session, {kind, QString::number(place.x()), QString::number(place.y()),
                                QString::number(place.width()), QString::number(place.height())}) {}
};

// A desktop panel: a strip along the bottom of the screen that moves and sizes itself to the root's
// new size the moment the root changes. Its colour is not the live one: the saver's picture of the
// desktop has it.
class Panel : public ProbeWindow {
public:
    Panel(SaverSession& session, int height) : ProbeWindow(session, {"panel", QString::number(height)}) {}
};

// Where the window stands on the screen and its size; empty when it cannot be read.
inline QRect PlaceOf(SaverSession& session, const QString& window) {
    const auto geometry = session.x.geometry(window);
    return geometry ? QRect(geometry->x, geometry->y, geometry->width, geometry->height) : QRect();
}

// Another program that tries to take the keyboard and the pointer every few milliseconds for a
// while, from the moment it is made.
class GrabContender {
public:
    GrabContender(SaverSession& session, int milliseconds) {
        probe_.setProcessEnvironment(session.x.environment());
        probe_.start(QStringLiteral(X_PROBE), {"contend", QString::number(milliseconds)});
    }
    // How often it got each, once its time is up: "won keyboard 0 pointer 0" when never.
    std::string Outcome() {
        if (!probe_.waitForFinished(30000)) return "no answer";
        return QString::fromLatin1(probe_.readAllStandardOutput()).trimmed().toStdString();
    }

private:
    QProcess probe_;
};
inline const std::string kNeverWon = "won keyboard 0 pointer 0";

// Sets the screen to one output's mode of this size, as a monitor plugged in or taken out does;
// false when the root did not take the size.
inline bool ResizeScreen(SaverSession& session, const QSize& size) {
    const QString mode = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    session.x.run("xrandr", {"--output", "screen", "--mode", mode, "--fb", mode});
    for (int look = 0; look < 20; ++look) {
        if (RootSize(session) == size) return true;
        QThread::msleep(50);
    }
    return false;
}

// The colour of everything another program shows: the windows it maps and, set once the
// saver's picture is taken, the root's own. No picture of the saver has it.
inline const QRgb kLive = qRgb(0x2b, 0x6e, 0x1d);

inline void ColourTheLiveRoot(SaverSession& session) { session.x.run("xsetroot", {"-solid", "#2b6e1d"}); }

// The pixels of the live desktop on the screen now; -1 when the screen could not be read whole.
inline int LivePixelsShown(SaverSession& session) {
    const QImage screen = session.Screenshot();
    if (screen.isNull() || screen.size() != RootSize(session)) return -1;
    int live = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) live += (row[x] & 0xffffff) == (kLive & 0xffffff);
    }
    return live;
}

}  // namespace vorlan::testing
