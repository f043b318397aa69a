// The X server's top-level windows (the root window's children): where one stands, which of
// them show above another.
#pragma once

#include "platform/x11_connection.h"

#ifdef VORLAN_HAVE_XCB
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace vorlan {

// The X window of a widget's native window.
xcb_window_t IdOf(const QWidget& widget);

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

}  // namespace vorlan
#endif
