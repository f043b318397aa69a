#include "platform/x11_connection.h"

#ifdef VORLAN_HAVE_XCB
#include <QGuiApplication>

namespace vorlan {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace vorlan
#endif
