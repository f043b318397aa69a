#include "platform/x11_event_watch.h"

#include <QSocketNotifier>

#include "platform/x11_connection.h"

#if defined(VORLAN_HAVE_XCB) && __has_include(<xcb/randr.h>)
#include <xcb/randr.h>
#define VORLAN_HAVE_RANDR 1
#endif

namespace vorlan {

X11EventWatch::X11EventWatch() {
#ifdef VORLAN_HAVE_XCB
    if (!X11Connection()) return;  // not on X11
    x_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_connection_has_error(x_) ? nullptr : DisplayScreen(x_);
    if (!screen) return;
    root_ = screen->root;
    incoming_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x_), QSocketNotifier::Read);
    connect(incoming_.get(), &QSocketNotifier::activated, this, &X11EventWatch::Read);
#endif
}

X11EventWatch::~X11EventWatch() {
    incoming_.reset();
#ifdef VORLAN_HAVE_XCB
    if (x_) xcb_disconnect(x_);  // and with the connection go the events it asked for
#endif
}

void X11EventWatch::Watch(uint32_t window, uint32_t events) {
#ifdef VORLAN_HAVE_XCB
    if (!incoming_) return;
    xcb_change_window_attributes(x_, window, XCB_CW_EVENT_MASK, &events);
    xcb_flush(x_);
#else
    Q_UNUSED(window);
    Q_UNUSED(events);
#endif
}

void X11EventWatch::WatchScreenChanges() {
#ifdef VORLAN_HAVE_RANDR
    if (!incoming_ || !HasExtension(x_, &xcb_randr_id)) return;
    // The server sends a client only the events of the RandR version the client says it knows.
    std::free(xcb_randr_query_version_reply(
        x_, xcb_randr_query_version(x_, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION), nullptr));
    xcb_randr_select_input(x_, root_,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    xcb_flush(x_);
    Read();  // events that came in with the replies wait in the connection, not on its socket
#endif
}

void X11EventWatch::Read() {
#ifdef VORLAN_HAVE_XCB
    bool heard = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
        heard = heard || event->response_type != 0;  // 0: an error, of a window gone meanwhile
        std::free(event);
    }
    if (xcb_connection_has_error(x_)) incoming_->setEnabled(false);  // the server has gone
    if (heard) emit Heard();
#endif
}

}  // namespace vorlan
