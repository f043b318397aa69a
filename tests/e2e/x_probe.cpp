// A second X client, as another program or an attacker would be:
//   x_probe grab           tries to grab the keyboard and the pointer; prints both statuses
//                          ("keyboard 0 pointer 0" when both were granted) and lets go again
//   x_probe hold MS        grabs both, prints "held", keeps them MS milliseconds, lets go
//   x_probe contend MS     tries to grab both every few milliseconds for MS milliseconds, letting go of
//                          what it got at once; prints how often it got each ("won keyboard 0 pointer 0")
//   x_probe close WINDOW   asks the window to close as a window manager does (WM_DELETE_WINDOW)
//   x_probe window X Y W H     maps a window of the colour #2b6e1d there, prints its id, and keeps it until killed
//   x_probe overlay X Y W H    the same, as a pop-up that no window manager handles (override-redirect)
//   x_probe panel H        a desktop panel: a dark blue dock H pixels high along the bottom of the
//                          screen, moved and sized to the root's new size each time it changes; prints its id
//   x_probe fill           takes every client slot of the server that is left, prints "full", and keeps them
//                          until killed
//   x_probe shots MS       takes pictures of the whole screen back to back (MIT-SHM) after printing "ready",
//                          for MS milliseconds or until its input ends; prints the share of black pixels, in
//                          thousandths, of the first picture and of each one that differs from the picture before it
#include <poll.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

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

int Contend(xcb_connection_t* x, xcb_window_t root, unsigned milliseconds) {
    constexpr unsigned kEveryMs = 5;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int keyboard = 0;
    int pointer = 0;
    while (std::chrono::steady_clock::now() < end) {
        const GrabStatus status = GrabBoth(x, root);
        keyboard += status.keyboard == 0;
        pointer += status.pointer == 0;
        xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(x, XCB_CURRENT_TIME);
        xcb_flush(x);
        usleep(kEveryMs * 1000);
    }
    std::printf("won keyboard %d pointer %d\n", keyboard, pointer);
    return 0;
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

// A window of one colour that stays until the probe is killed.
int MapWindow(xcb_connection_t* x, const xcb_screen_t& screen, bool overrideRedirect, char** place) {
    const xcb_window_t window = xcb_generate_id(x);
    const uint32_t values[] = {0x2b6e1d, overrideRedirect ? 1u : 0u};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen.root, static_cast<int16_t>(std::atoi(place[0])),
                      static_cast<int16_t>(std::atoi(place[1])), static_cast<uint16_t>(std::atoi(place[2])),
                      static_cast<uint16_t>(std::atoi(place[3])), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen.root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(x, window);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // mapped by now
    std::printf("%u\n", window);
    std::fflush(stdout);
    for (;;) pause();
}

void SetCardinals(xcb_connection_t* x, xcb_window_t window, const char* property, const std::vector<uint32_t>& values) {
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, Atom(x, property), XCB_ATOM_CARDINAL, 32,
                        static_cast<uint32_t>(values.size()), values.data());
}

// Along the bottom of a screen of this size, reserving its height there, as panels do.
void PlacePanel(xcb_connection_t* x, xcb_window_t panel, uint16_t width, uint16_t height, uint16_t panelHeight) {
    const uint32_t place[] = {0, static_cast<uint32_t>(height - panelHeight), width, panelHeight};
    xcb_configure_window(x, panel,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         place);
    SetCardinals(x, panel, "_NET_WM_STRUT_PARTIAL", {0, 0, 0, panelHeight, 0, 0, 0, 0, 0, 0, 0, width - 1u});
    xcb_flush(x);
}

int Panel(xcb_connection_t* x, const xcb_screen_t& screen, uint16_t panelHeight) {
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen.root, XCB_CW_EVENT_MASK, &rootEvents);
    const xcb_window_t panel = xcb_generate_id(x);
    const uint32_t colour = 0x1d2b6e;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, panel, screen.root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen.root_visual, XCB_CW_BACK_PIXEL, &colour);
    const xcb_atom_t dock = Atom(x, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, Atom(x, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_get_geometry_reply_t* root = xcb_get_geometry_reply(x, xcb_get_geometry(x, screen.root), nullptr);
    if (!root) return 1;
    PlacePanel(x, panel, root->width, root->height, panelHeight);
    std::free(root);
    xcb_map_window(x, panel);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // mapped by now
    std::printf("%u\n", panel);
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY && configure->window == screen.root)
            PlacePanel(x, panel, configure->width, configure->height, panelHeight);
        std::free(event);
    }
    return 0;
}

int Fill() {
    std::vector<xcb_connection_t*> taken;
    for (;;) {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x)) {
            xcb_disconnect(x);
            break;
        }
        taken.push_back(x);
    }
    std::printf("full\n");
    std::fflush(stdout);
    for (;;) pause();
}

// A picture of the whole screen in shared memory, taken again and again.
class ScreenShots {
public:
    ScreenShots(xcb_connection_t* x, const xcb_screen_t& screen)
        : x_(x), root_(screen.root), width_(screen.width_in_pixels), height_(screen.height_in_pixels) {
        id_ = shmget(IPC_PRIVATE, static_cast<size_t>(width_) * height_ * 4, IPC_CREAT | 0600);
        if (id_ < 0) return;
        pixels_ = static_cast<const uint32_t*>(shmat(id_, nullptr, 0));
        shmctl(id_, IPC_RMID, nullptr);
        segment_ = xcb_generate_id(x);
        xcb_generic_error_t* error = xcb_request_check(x, xcb_shm_attach_checked(x, segment_, id_, 0));
        ok_ = pixels_ != reinterpret_cast<const uint32_t*>(-1) && !error;
        std::free(error);
    }
    bool ok() const { return ok_; }

    bool Take() {
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            x_, xcb_shm_get_image(x_, root_, 0, 0, width_, height_, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0),
            nullptr);
        std::free(reply);
        return reply != nullptr;
    }
    // Every fourth pixel of every fourth row: enough to tell pictures apart and to weigh their black.
    struct Look {
        uint64_t fingerprint = 1469598103934665603ull;
        int blackPerThousand = 0;
    };
    Look Looked() const {
        Look look;
        long black = 0, seen = 0;
        for (int y = 0; y < height_; y += 4) {
            const uint32_t* row = pixels_ + static_cast<size_t>(y) * width_;
            for (int x = 0; x < width_; x += 4, ++seen) {
                const uint32_t pixel = row[x] & 0xffffff;
                black += pixel == 0;
                look.fingerprint = (look.fingerprint ^ pixel) * 1099511628211ull;
            }
        }
        look.blackPerThousand = static_cast<int>(black * 1000 / seen);
        return look;
    }

private:
    xcb_connection_t* x_;
    xcb_window_t root_;
    uint16_t width_, height_;
    int id_ = -1;
    const uint32_t* pixels_ = nullptr;
    xcb_shm_seg_t segment_ = 0;
    bool ok_ = false;
};

// Whether standard input has ended (or has something to read): the one who started the probe is done.
bool InputEnded() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0;
}

int Shots(xcb_connection_t* x, const xcb_screen_t& screen, unsigned milliseconds) {
    ScreenShots shots(x, screen);
    if (!shots.ok()) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    uint64_t last = 0;
    while (std::chrono::steady_clock::now() < end && !InputEnded() && shots.Take()) {
        const ScreenShots::Look look = shots.Looked();
        if (look.fingerprint != last) {
            std::printf("%d\n", look.blackPerThousand);
            std::fflush(stdout);
        }
        last = look.fingerprint;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return 2;
    const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t root = screen.root;
    int result = 2;
    if (argc == 2 && std::string(argv[1]) == "grab") result = Grab(x, root);
    if (argc == 3 && std::string(argv[1]) == "hold")
        result = Hold(x, root, static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    if (argc == 3 && std::string(argv[1]) == "contend")
        result = Contend(x, root, static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    if (argc == 3 && std::string(argv[1]) == "close")
        result = Close(x, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    if (argc == 6 && (std::string(argv[1]) == "window" || std::string(argv[1]) == "overlay"))
        result = MapWindow(x, screen, std::string(argv[1]) == "overlay", argv + 2);
    if (argc == 3 && std::string(argv[1]) == "panel")
        result = Panel(x, screen, static_cast<uint16_t>(std::atoi(argv[2])));
    if (argc == 2 && std::string(argv[1]) == "fill") result = Fill();
    if (argc == 3 && std::string(argv[1]) == "shots")
        result = Shots(x, screen, static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    xcb_disconnect(x);
    return result;
}
