#include "platform/screen_cover.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "platform/x11_window_stack.h"

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
bool SamePlace(const xcb_rectangle_t& a, const xcb_rectangle_t& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// What the screen's new size uncovers shows black until the window paints it, never what was
// on the screen before.
void BlackBackground(xcb_connection_t* x, const xcb_screen_t& screen, xcb_window_t window) {
    const uint32_t black = screen.black_pixel;
    xcb_change_window_attributes(x, window, XCB_CW_BACK_PIXEL, &black);
}
#endif

}  // namespace

ScreenCover::ScreenCover(QWidget& window) : window_(&window) {
    // Kept on top as well where the window system knows no bypass (Windows).
    window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                          Qt::WindowStaysOnTopHint);
}

ScreenCover::~ScreenCover() {
    if (rootSize_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void ScreenCover::Show() {
    if (!window_) return;
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) {
        if (const xcb_screen_t* screen = DisplayScreen(x)) {
            BlackBackground(x, *screen, static_cast<xcb_window_t>(window_->winId()));
            rootSize_ = std::make_unique<RootEventWatch>(x, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        window_->show();
        Cover();
        return;
    }
#endif
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window_->setGeometry(screen->virtualGeometry());
    window_->show();
}

// The root tells of its new size, and the window of a move or resize by another program.
bool ScreenCover::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef VORLAN_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || !window_ || !rootSize_) return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
    const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
    const auto window = static_cast<xcb_window_t>(window_->winId());
    if ((configure.event == rootSize_->root() && configure.window == rootSize_->root()) ||
        (configure.event == window && configure.window == window))
        Cover();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

void ScreenCover::Cover() {
#ifdef VORLAN_HAVE_XCB
    xcb_connection_t* x = X11Connection();
    if (!x || !rootSize_ || !window_) return;
    const auto window = static_cast<xcb_window_t>(window_->winId());
    const std::optional<xcb_rectangle_t> root = GeometryOf(x, rootSize_->root());
    const std::optional<xcb_rectangle_t> now = GeometryOf(x, window);
    if (!root || !now) return;
    const xcb_rectangle_t whole{0, 0, root->width, root->height};
    if (SamePlace(*now, whole)) return;
    PlaceWindow(x, window, whole);
    xcb_flush(x);
#endif
}

}  // namespace vorlan
