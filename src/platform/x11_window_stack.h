// The X server's top-level windows (the root window's children): where one stands, which of
// them show above another, and the root's own events.
#pragma once

#include "platform/x11_connection.h"

#ifdef VORLAN_HAVE_XCB
#include <cstdint>
#include <optional>
#include <vector>

namespace vorlan {

// The top-level window that holds the window: the window itself, or the frame a window
// manager put it in; none when the window is gone.
xcb_window_t TopLevelOf(xcb_connection_t* x, xcb_window_t window);

// The top-level windows stacked above `top` that can be seen (mapped, not input-only), lowest first.
std::vector<xcb_window_t> ShownAbove(xcb_connection_t* x, xcb_window_t root, xcb_window_t top);

// Puts a top-level window above all its siblings. Only a window no window manager handles
// (override-redirect) is sure to move at once.
void RaiseToTop(xcb_connection_t* x, xcb_window_t window);

bool IsViewable(xcb_connection_t* x, xcb_window_t window);

// Where the window stands in its parent and its size, as the server has it now; the root's is
// the whole screen's, after any change of size since the program connected.
std::optional<xcb_rectangle_t> GeometryOf(xcb_connection_t* x, xcb_window_t window);

// Moves and sizes a window itself, past any window manager.
void PlaceWindow(xcb_connection_t* x, xcb_window_t window, const xcb_rectangle_t& place);

// The window that has the keyboard focus: none, the pointer root, or a window.
xcb_window_t FocusedWindow(xcb_connection_t* x);
// Gives the keyboard focus to a viewable window, whoever had it.
void GiveFocus(xcb_connection_t* x, xcb_window_t window);

// Asks the root for more events for as long as it lives, and gives back the events that the
// rest of the program had asked for.
class RootEventWatch {
public:
    RootEventWatch(xcb_connection_t* x, xcb_window_t root, uint32_t events);
    ~RootEventWatch();
    RootEventWatch(const RootEventWatch&) = delete;
    RootEventWatch& operator=(const RootEventWatch&) = delete;

    xcb_window_t root() const { return root_; }
    // Whether the rest of the program asked for these events too; if not, it has no use for them.
    bool askedBefore(uint32_t events) const { return (before_ & events) == events; }

private:
    xcb_connection_t* x_;
    xcb_window_t root_;
    uint32_t before_ = 0;
};

// Whether the event tells of a change to one of the root's children, as watching the root's
// substructure brings.
bool IsTopLevelChange(const xcb_generic_event_t& event, xcb_window_t root);

}  // namespace vorlan
#endif
