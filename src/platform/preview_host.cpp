/*
 * Ends the process at once with std::_Exit, which runs no atexit handlers, after fflush(nullptr)
 * writes out every C stream's buffered output.
 */
#include "platform/preview_host.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/x11_connection.h"

namespace vorlan {

bool WindowExists(uint32_t windowId) {
    if (windowId == 0) return false;
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        xcb_generic_error_t* error = nullptr;
        const ReplyOf reply{xcb_get_geometry_reply(connection, xcb_get_geometry(connection, windowId), &error)};
        const ReplyOf refused{error};
        return static_cast<bool>(reply);
    }
#endif
    return false;
}

std::unique_ptr<QWindow> AttachToHost(QWidget& window, uint32_t hostId) {
    if (!WindowExists(hostId)) return nullptr;
    std::unique_ptr<QWindow> host(QWindow::fromWinId(hostId));
    if (!host) return nullptr;
    window.setAttribute(Qt::WA_NativeWindow);
    // Calling winId() creates the widget's native window, so windowHandle() below returns non-null
    // when creation succeeds.
    window.winId();
    QWindow* own = window.windowHandle();
    if (!own) return nullptr;
    own->setParent(host.get());
    // Set at (0, 0), relative to the host, with the host's size, so the widget covers the host's
    // whole area.
    window.setGeometry(QRect(QPoint(0, 0), host->geometry().size()));
    return host;
}

}  // namespace vorlan
