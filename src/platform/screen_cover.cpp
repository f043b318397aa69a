#include "platform/screen_cover.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/x11_window_stack.h"

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
bool SamePlace(const xcb_rectangle_t& a, const xcb_rectangle_t& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
#endif

}  // namespace

ScreenCover::ScreenCover(QWidget& window) : window_(&window), watch_(kWatchMs, [this] { Cover(); }) {
    // Kept on top as well where the window system knows no bypass (Windows).
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                          Qt::WindowStaysOnTopHint);
}

void ScreenCover::Show() {
    if (!window_) return;
    FollowTheScreen();
    window_->show();
#ifdef VORLAN_HAVE_XCB
    // Black from now on, so what a grown screen uncovers shows black until the window paints it,
    // never what was on the screen before. Not sooner: the server would clear the whole window to
    // black when it maps it, and the desktop's picture would follow a black screen.
    if (xcb_connection_t* x = X11Connection()) {
        if (const xcb_screen_t* screen = DisplayScreen(x)) {
            xcb_change_window_attributes(x, IdOf(*window_), XCB_CW_BACK_PIXEL, &screen->black_pixel);
            xcb_flush(x);
        }
    }
#endif
    Cover();
    watch_.Start();
}

// Every source that tells of a change of the screen: the root's new size and the window's own
// move or resize by another program, RandR's news of the screen and its monitors, and the
// toolkit's screens. The watch looks besides.
void ScreenCover::FollowTheScreen() {
#ifdef VORLAN_HAVE_XCB
    events_.Watch(events_.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    events_.Watch(IdOf(*window_), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    events_.WatchScreenChanges();
#endif
    connect(&events_, &X11EventWatch::Heard, &watch_, &CheckTimer::Soon);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](const QScreen* screen) {
        FollowScreen(screen);
        watch_.Soon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, &watch_, &CheckTimer::Soon);
    for (const QScreen* screen : QGuiApplication::screens()) FollowScreen(screen);
}

void ScreenCover::FollowScreen(const QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, &watch_, &CheckTimer::Soon);
    connect(screen, &QScreen::virtualGeometryChanged, &watch_, &CheckTimer::Soon);
}

void ScreenCover::Cover() {
    if (!window_ || !window_->isVisible()) return;
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) {
        const xcb_screen_t* screen = DisplayScreen(x);
        const std::optional<xcb_rectangle_t> root = screen ? GeometryOf(x, screen->root) : std::nullopt;
        const std::optional<xcb_rectangle_t> now = GeometryOf(x, IdOf(*window_));
        if (!root || !now) return;
        const xcb_rectangle_t whole{0, 0, root->width, root->height};
        if (SamePlace(*now, whole)) return;
        PlaceWindow(x, IdOf(*window_), whole);
        xcb_flush(x);
        return;
    }
#endif
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        if (window_->geometry() != screen->virtualGeometry()) window_->setGeometry(screen->virtualGeometry());
}

}  // namespace vorlan
