// The X server's stack of top-level windows (the root window's children): which of them show
// above a window, and how to put one beneath it.
#pragma once

#include "platform/x11_connection.h"

#ifdef VORLAN_HAVE_XCB
#include <cstdint>
#include <vector>

namespace vorlan {

// The top-level window that holds the window: the window itself, or the frame a window
// manager put it in; none when the window is gone.
xcb_window_t TopLevelOf(xcb_connection_t* x, xcb_window_t window);

struct StackedWindow {
    xcb_window_t id = XCB_NONE;
    bool overrideRedirect = false;  // no window manager stacks it
};

// The top-level windows stacked above `top` that can be seen (mapped, not input-only), lowest first.
std::vector<StackedWindow> ShownAbove(xcb_connection_t* x, xcb_window_t root, xcb_window_t top);

// Restacks a top-level window just beneath another. A window manager may keep a window it
// manages where it is; one it does not manage moves at once.
void PutBeneath(xcb_connection_t* x, xcb_window_t window, xcb_window_t sibling);

bool IsViewable(xcb_connection_t* x, xcb_window_t window);

// Lets the root report its children being mapped and restacked as well as what it reported
// before; gives what it reported before, for RootEvents to bring back.
uint32_t WatchTopLevels(xcb_connection_t* x, xcb_window_t root);
void RootEvents(xcb_connection_t* x, xcb_window_t root, uint32_t mask);

// Whether the event tells of a change to one of the root's children, as only watching the
// top-levels brings.
bool IsTopLevelChange(const xcb_generic_event_t& event, xcb_window_t root);

}  // namespace vorlan
#endif
