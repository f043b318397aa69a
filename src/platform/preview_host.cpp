#include "platform/preview_host.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define VORLAN_HAVE_XCB 1
#endif

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

}  // namespace

bool WindowExists(uint32_t windowId) {
    if (windowId == 0) return false;
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* connection = XConnection()) {
        xcb_generic_error_t* error = nullptr;
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windowId), &error);
        std::free(error);
        const bool exists = reply != nullptr;
        std::free(reply);
        return exists;
    }
#endif
    return false;
}

std::unique_ptr<QWindow> AttachToHost(QWidget& window, uint32_t hostId) {
    if (!WindowExists(hostId)) return nullptr;
    std::unique_ptr<QWindow> host(QWindow::fromWinId(hostId));
    if (!host) return nullptr;
    window.setAttribute(Qt::WA_NativeWindow);
    window.winId();
    QWindow* own = window.windowHandle();
    if (!own) return nullptr;
    own->setParent(host.get());
    window.setGeometry(QRect(QPoint(0, 0), host->geometry().size()));
    return host;
}

}  // namespace vorlan
