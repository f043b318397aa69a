#include "platform/screen_cover.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

#include "platform/x11_window_stack.h"

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
bool SamePlace(const xcb_rectangle_t& a, const xcb_rectangle_t& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The window's background becomes a copy, held by the server, of the whole screen as it shows
// now. Black where the server cannot hold one.
void PaintWithTheScreenAsItIs(xcb_connection_t* x, const xcb_screen_t& screen, xcb_window_t window) {
    const ReplyOf geometry{xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr)};
    const std::optional<xcb_rectangle_t> root = GeometryOf(x, screen.root);
    const xcb_pixmap_t picture = xcb_generate_id(x);
    xcb_generic_error_t* refused =
        geometry && root && geometry->depth == screen.root_depth
            ? xcb_request_check(x, xcb_create_pixmap_checked(x, screen.root_depth, picture, screen.root, root->width,
                                                             root->height))
            : nullptr;
    if (!geometry || !root || geometry->depth != screen.root_depth || refused) {
        std::free(refused);
        xcb_change_window_attributes(x, window, XCB_CW_BACK_PIXEL, &screen.black_pixel);
        return;
    }
    const xcb_gcontext_t gc = xcb_generate_id(x);
    const uint32_t throughWindows = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
    xcb_create_gc(x, gc, picture, XCB_GC_SUBWINDOW_MODE, &throughWindows);
    xcb_copy_area(x, screen.root, picture, gc, 0, 0, 0, 0, root->width, root->height);
    xcb_change_window_attributes(x, window, XCB_CW_BACK_PIXMAP, &picture);
    xcb_free_gc(x, gc);
    xcb_free_pixmap(x, picture);  // the window keeps it as long as it needs it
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
#ifdef VORLAN_HAVE_XCB
    // Whatever the server paints of the window by itself, before the program paints it, shows the
    // desktop as it was when the saver came: at the map, when a compositing manager lets go of the
    // window (it unmaps and maps it again), and where a grown screen uncovers more of it. Never
    // black, never what shows on the screen later.
    if (xcb_connection_t* x = X11Connection())
        if (const xcb_screen_t* screen = DisplayScreen(x)) PaintWithTheScreenAsItIs(x, *screen, IdOf(*window_));
#endif
    window_->show();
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
