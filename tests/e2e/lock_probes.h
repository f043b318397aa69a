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
#include "saver_session.h"

namespace vorlan::testing {

inline const QString kSaverWindow = QStringLiteral("^Screen saver$");
inline const QString kCheckDialog = QStringLiteral("^Screen Saver Password$");
inline constexpr char kSecret[] = "Secret 42";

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

// The saver with the password, its window up and its grabs taken.
inline QProcess& StartLockedSaver(SaverSession& session) {
    session.Move(200, 200);
    QProcess& saver = session.Start({"/s"});
    EXPECT_TRUE(session.x.waitForWindow(kSaverWindow));
    for (int look = 0; look < 50 && GrabsOfAnotherClient(session) != kBothRefused; ++look) QThread::msleep(100);
    return saver;
}

// Esc, the password, Return: the saver ends with status 0. The keys go to whatever has the
// focus, as a person's do. A window manager that moved the pointer has asked for the password already.
inline void Unlock(SaverSession& session, QProcess& saver) {
    if (!session.x.waitForWindow(kCheckDialog, 300)) session.x.run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(session.x.waitForWindow(kCheckDialog)) << "Esc did not ask for the password";
    QThread::msleep(300);
    session.x.run("xdotool", {"type", "--delay", "20", kSecret});
    session.x.run("xdotool", {"key", "Return"});
    EXPECT_TRUE(session.EndedWithStatus0(saver));
}

// A window another program maps, kept until the object goes.
class ForeignWindow {
public:
    // kind: "window" (a plain top-level window) or "overlay" (override-redirect, as pop-ups are)
    ForeignWindow(SaverSession& session, const char* kind, const QRect& place) {
        probe_.setProcessEnvironment(session.x.environment());
        probe_.start(QStringLiteral(X_PROBE), {kind, QString::number(place.x()), QString::number(place.y()),
                                               QString::number(place.width()), QString::number(place.height())});
        if (probe_.waitForReadyRead(10000)) id_ = QString::fromLatin1(probe_.readLine()).trimmed();
    }
    ~ForeignWindow() {
        probe_.kill();
        probe_.waitForFinished();
    }
    const QString& id() const { return id_; }

private:
    QProcess probe_;
    QString id_;
};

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

// The colour of everything another program shows: the windows it maps and, set once the
// saver's picture is taken, the root's own. No picture of the saver has it.
inline const QRgb kLive = qRgb(0x2b, 0x6e, 0x1d);

inline void ColourTheLiveRoot(SaverSession& session) { session.x.run("xsetroot", {"-solid", "#2b6e1d"}); }

// The pixels of the live desktop on the screen now; -1 when the screen could not be read whole.
inline int LivePixelsShown(SaverSession& session) {
    const QImage screen = session.Screenshot();
    if (screen.size() != QSize(session.x.width(), session.x.height())) return -1;
    int live = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) live += (row[x] & 0xffffff) == (kLive & 0xffffff);
    }
    return live;
}

}  // namespace vorlan::testing
