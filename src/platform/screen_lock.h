// Makes a window that covers the screen past the window manager a lock over it. While it
// holds, the window keeps the keyboard and the pointer (taken back whenever they are lost,
// tried again until they are held), stays mapped and above every window but the program's own
// (the password dialog), and the keyboard focus stays with the program, so the dialog gets
// every key typed. The dialog stays on a monitor that is there.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/check_timer.h"

namespace vorlan {

class X11EventWatch;

class ScreenLock : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // How often the lock looks whether it still holds, besides the moments the window system
    // tells of a change: another program lets go of a grab without a word.
    static constexpr int kWatchMs = 100;

    explicit ScreenLock(QWidget& window);
    ~ScreenLock() override;
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    void Hold();
    // Gives the keyboard and the pointer back and lets the window be.
    void Release();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Sees to it all at once: what the window system tells is often the end of one part only.
    void Keep();
    void KeepMapped();
    void KeepOnTop();
    void KeepInput();
    void KeepFocus();
    void KeepDialogOnAMonitor();

    QPointer<QWidget> window_;
    CheckTimer watch_;
    bool holding_ = false;
    // The root's children: mapped, raised, moved by other programs.
    std::unique_ptr<X11EventWatch> topLevels_;
    // The last move of the password dialog: where to, and where it left the dialog.
    struct DialogMove {
        QPointer<QWidget> dialog;
        QPoint to;
        QRect left;
    } dialogMove_;
};

}  // namespace vorlan
