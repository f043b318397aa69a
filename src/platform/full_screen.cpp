#include "platform/full_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/x11_connection.h"

namespace vorlan {

namespace {

// Whether a window manager runs: it names its window on the root.
bool WindowManagerRuns() {
#ifdef VORLAN_HAVE_XCB
    xcb_connection_t* x = X11Connection();
    const xcb_screen_t* screen = x ? DefaultScreen(x) : nullptr;
    if (!screen) return true;
    constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    const ReplyOf atom{xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof kName - 1, kName), nullptr)};
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const ReplyOf property{xcb_get_property_reply(
        x, xcb_get_property(x, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr)};
    return property && xcb_get_property_value_length(property.get()) == sizeof(xcb_window_t);
#else
    return true;
#endif
}

}  // namespace

// A window manager keeps a full-screen window to the one monitor it stands on.
void ShowFullScreen(QWidget& window) {
    const bool severalMonitors = QGuiApplication::screens().size() > 1;
    if (!severalMonitors || !WindowManagerRuns()) {
        window.showFullScreen();
        return;
    }
    if (!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen));
    window.show();
}

}  // namespace vorlan
