// A window over the whole screen, past the window manager: on X11 it covers the root window,
// every monitor of it, as a window no window manager handles (override-redirect), so none can
// place, tile, hide, resize or restack it; it follows the screen when its size changes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/check_timer.h"
#include "platform/x11_event_watch.h"

class QScreen;

namespace vorlan {

class ScreenCover : public QObject {
    Q_OBJECT
public:
    // How often the cover looks whether it still stands over the whole screen, besides the moments
    // it is told of a change: news of one can be lost.
    static constexpr int kWatchMs = 100;

    // Makes the window one that bypasses the window manager; it must not be shown yet.
    explicit ScreenCover(QWidget& window);

    // Shows the window over the whole screen, and keeps it there until the cover goes.
    void Show();

private:
    void FollowTheScreen();
    void FollowScreen(const QScreen* screen);
    // Puts the window back over the whole screen, should it stand anywhere else.
    void Cover();

    QPointer<QWidget> window_;
    X11EventWatch events_;
    CheckTimer watch_;
};

}  // namespace vorlan
