/*
 * Takes and gives back the keyboard and pointer grabs for a window: with an X11 connection it asks
 * the server directly, with owner events on, and otherwise uses Qt's window grabs. GrabInput
 * reports each grab's success on its own, and ReleaseInput undoes them on the same path.
 */
#include "platform/input_grab.h"

#include <QWindow>

#include "platform/x11_connection.h"

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
// Qt's own grabs cannot ask for owner events, and its pointer grab takes a refusal for success.
bool GrabKeyboard(xcb_connection_t* x, xcb_window_t window) {
    // The 1 asks for owner events; a missing reply or any status but success counts as refused.
    const ReplyOf reply{xcb_grab_keyboard_reply(
        x, xcb_grab_keyboard(x, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr)};
    return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

bool GrabPointer(xcb_connection_t* x, xcb_window_t window) {
    constexpr uint16_t kEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                 XCB_EVENT_MASK_LEAVE_WINDOW;
    const ReplyOf reply{xcb_grab_pointer_reply(
        x,
        xcb_grab_pointer(x, 1, window, kEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr)};
    return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}
#endif

}  // namespace

InputHeld GrabInput(QWindow& window) {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) {
        const auto id = static_cast<xcb_window_t>(window.winId());
        // Both grabs are tried even when the keyboard one fails, so the caller can tell which is
        // missing.
        return {GrabKeyboard(x, id), GrabPointer(x, id)};
    }
#endif
    return {window.setKeyboardGrabEnabled(true), window.setMouseGrabEnabled(true)};
}

void ReleaseInput(QWindow& window) {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) {
        xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(x, XCB_CURRENT_TIME);
        // The ungrab requests get no reply, so they are flushed to reach the server now rather
        // than with some later request.
        xcb_flush(x);
        return;
    }
#endif
    window.setKeyboardGrabEnabled(false);
    window.setMouseGrabEnabled(false);
}

}  // namespace vorlan
