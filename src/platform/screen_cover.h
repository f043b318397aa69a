// A window over the whole screen, past the window manager: on X11 it covers the root window,
// every monitor of it, as a window no window manager handles (override-redirect), so none can
// place, tile, hide, resize or restack it; it follows the screen when its size changes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace vorlan {

class RootEventWatch;

class ScreenCover : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Makes the window one that bypasses the window manager; it must not be shown yet.
    explicit ScreenCover(QWidget& window);
    ~ScreenCover() override;
    ScreenCover(const ScreenCover&) = delete;
    ScreenCover& operator=(const ScreenCover&) = delete;

    // Shows the window over the whole screen, and keeps it there until the cover goes.
    void Show();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Puts the window back over the whole screen, should it stand anywhere else.
    void Cover();

    QPointer<QWidget> window_;
    std::unique_ptr<RootEventWatch> rootSize_;
};

}  // namespace vorlan
