#include "platform/x11_connection.h"

#ifdef VORLAN_HAVE_XCB
#include <QGuiApplication>

namespace vorlan {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool HasExtension(xcb_connection_t* x, xcb_extension_t* extension) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(x, extension);
    return data && data->present;
}

}  // namespace vorlan
#endif
