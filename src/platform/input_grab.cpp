#include "platform/input_grab.h"

#include <QWindow>
#include <cstdlib>

#include "platform/x11_connection.h"

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
// Owner events: what happens over the program's own windows (the password dialog) goes to
// them as usual; everything else comes to the grabbing window. Qt's own grabs cannot say
// that, and its pointer grab takes a refusal for success.
bool GrabKeyboard(xcb_connection_t* x, xcb_window_t window) {
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        x, xcb_grab_keyboard(x, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return granted;
}

bool GrabPointer(xcb_connection_t* x, xcb_window_t window) {
    constexpr uint16_t kEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                 XCB_EVENT_MASK_LEAVE_WINDOW;
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        x,
        xcb_grab_pointer(x, 1, window, kEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return granted;
}
#endif

}  // namespace

InputGrab::InputGrab(QWidget& window) : window_(&window) {
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &InputGrab::tryGrab);
}

InputGrab::~InputGrab() { Release(); }

void InputGrab::Grab() {
    tries_ = 0;
    tryGrab();
}

void InputGrab::tryGrab() {
    QWindow* window = window_ ? window_->windowHandle() : nullptr;
    if (window && window->isExposed()) {
#ifdef VORLAN_HAVE_XCB
        if (xcb_connection_t* x = X11Connection()) {
            const auto id = static_cast<xcb_window_t>(window->winId());
            keyboard_ = keyboard_ || GrabKeyboard(x, id);
            pointer_ = pointer_ || GrabPointer(x, id);
        } else
#endif
        {
            keyboard_ = keyboard_ || window->setKeyboardGrabEnabled(true);
            pointer_ = pointer_ || window->setMouseGrabEnabled(true);
        }
    }
    if (keyboard_ && pointer_) {
        retry_.stop();
    } else if (++tries_ < kMostTries) {
        retry_.start();
    } else {
        retry_.stop();
    }
}

void InputGrab::Release() {
    retry_.stop();
    QWindow* window = window_ ? window_->windowHandle() : nullptr;
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) {
        if (keyboard_) xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
        if (pointer_) xcb_ungrab_pointer(x, XCB_CURRENT_TIME);
        xcb_flush(x);
        window = nullptr;
    }
#endif
    if (window && keyboard_) window->setKeyboardGrabEnabled(false);
    if (window && pointer_) window->setMouseGrabEnabled(false);
    keyboard_ = pointer_ = false;
}

}  // namespace vorlan
