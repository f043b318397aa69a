/*
 * Gives the X connection that Qt already holds and a few small questions asked over it, with null
 * or false where there is no X11.
 */
#include "platform/x11_connection.h"

#ifdef VORLAN_HAVE_XCB
#include <QGuiApplication>
#include <cstdlib>

namespace vorlan {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_screen_t* DisplayScreen(xcb_connection_t* x) {
    char* host = nullptr;
    int display = 0;
    int number = 0;
    // A null name makes xcb parse the DISPLAY environment variable; if it cannot be parsed, screen
    // 0 is used.
    if (!xcb_parse_display(nullptr, &host, &display, &number)) number = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    // A number past the last screen stops at the last one; for example, 3 with two screens gives
    // screen 1.
    for (int skip = 0; skip < number && screens.rem > 1; ++skip) xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

bool HasExtension(xcb_connection_t* x, xcb_extension_t* extension) {
    // xcb caches this answer, so only the first query for each extension waits on the server.
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(x, extension);
    return data && data->present;
}

}  // namespace vorlan
#endif
