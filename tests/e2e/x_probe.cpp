// A second X client, as another program or an attacker would be:
//   x_probe grab           tries to grab the keyboard and the pointer; prints both statuses
//                          ("keyboard 0 pointer 0" when both were granted) and lets go again
//   x_probe hold MS        grabs both, prints "held", keeps them MS milliseconds, lets go
//   x_probe close WINDOW   asks the window to close as a window manager does (WM_DELETE_WINDOW)
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Asks for both grabs on the root window; each status is the X server's answer, -1 for none.
struct GrabStatus {
    int keyboard = -1;
    int pointer = -1;
};

GrabStatus GrabBoth(xcb_connection_t* x, xcb_window_t root) {
    xcb_grab_keyboard_reply_t* keyboard = xcb_grab_keyboard_reply(
        x, xcb_grab_keyboard(x, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
        x,
        xcb_grab_pointer(x, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const GrabStatus status{keyboard ? keyboard->status : -1, pointer ? pointer->status : -1};
    std::free(keyboard);
    std::free(pointer);
    return status;
}

int Grab(xcb_connection_t* x, xcb_window_t root) {
    const GrabStatus status = GrabBoth(x, root);
    std::printf("keyboard %d pointer %d\n", status.keyboard, status.pointer);
    xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(x, XCB_CURRENT_TIME);
    xcb_flush(x);
    return 0;
}

int Hold(xcb_connection_t* x, xcb_window_t root, unsigned milliseconds) {
    const GrabStatus status = GrabBoth(x, root);
    if (status.keyboard != 0 || status.pointer != 0) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    usleep(milliseconds * 1000);
    return 0;  // the grabs end with the connection
}

int Close(xcb_connection_t* x, xcb_window_t window) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(x, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // the message has gone out
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    int result = 2;
    if (argc == 2 && std::string(argv[1]) == "grab") result = Grab(x, root);
    if (argc == 3 && std::string(argv[1]) == "hold")
        result = Hold(x, root, static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    if (argc == 3 && std::string(argv[1]) == "close")
        result = Close(x, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    xcb_disconnect(x);
    return result;
}
