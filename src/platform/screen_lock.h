// Makes a window a lock over the screen. While it holds, the window keeps the keyboard and the
// pointer (taken back whenever they are lost, tried again until they are held), stays shown
// over the whole screen, and stays above every window but the program's own (the password
// dialog, its menus), which still get their keys and clicks.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace vorlan {

class ScreenLock : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // How often the lock looks whether it still holds, besides the moments the window system
    // tells of a change: another program lets go of a grab without a word.
    static constexpr int kWatchMs = 100;

    // The window is shown as it should stay.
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
    void KeepShown();
    void KeepOnTop();
    void KeepInput();
    void KeepSoon();

    QPointer<QWidget> window_;
    QTimer watch_;
    QTimer soon_;
    bool holding_ = false;
    bool seenShown_ = false;
    Qt::WindowStates shownState_;  // full screen or not, as it was shown
    uint32_t root_ = 0;
    uint32_t rootEvents_ = 0;  // what the root reported before the lock watched it
};

}  // namespace vorlan
