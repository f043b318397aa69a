/*
 * Thin wrappers over XCB requests on the server's window tree: finding a window's top-level
 * ancestor, listing the viewable siblings stacked above one, raising, placing, reading geometry
 * and moving the keyboard focus. Each reply is held in a ReplyOf, and a missing reply (a window
 * that is gone, or a failed request) becomes XCB_NONE, an empty list, false or nullopt.
 * RaiseToTop, PlaceWindow and GiveFocus wait for no reply: their requests are only queued on the
 * connection, and nothing here flushes it.
 */
#include "platform/x11_window_stack.h"

#ifdef VORLAN_HAVE_XCB
#include <QWidget>
#include <algorithm>

namespace vorlan {

xcb_window_t IdOf(const QWidget& widget) { return static_cast<xcb_window_t>(widget.winId()); }

xcb_window_t TopLevelOf(xcb_connection_t* x, xcb_window_t window) {
    // Bounds the walk up the parents, so a loop in the tree cannot spin forever; a chain deeper
    // than this gives none.
    constexpr int kDeepest = 32;  // frames in frames; far more than any window manager makes
    for (int depth = 0; depth < kDeepest; ++depth) {
        const ReplyOf tree{xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr)};
        if (!tree) return XCB_NONE;
        // A client window inside a window manager's frame first finds the frame as its parent. The
        // frame's parent is the root, so the frame is returned.
        if (tree->parent == tree->root || tree->parent == XCB_NONE) return window;
        window = tree->parent;
    }
    return XCB_NONE;
}

std::vector<xcb_window_t> ShownAbove(xcb_connection_t* x, xcb_window_t root, xcb_window_t top) {
    const ReplyOf tree{xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr)};
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
    // The root's children come in stacking order, bottom first, so everything after `top` is
    // stacked above it; a `top` that is not a child of the root gives an empty list.
    const xcb_window_t* above = std::find(children, end, top);
    if (above == end) return {};
    // Asked all at once, answered in one round trip.
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (const xcb_window_t* child = above + 1; child != end; ++child)
        asked.push_back(xcb_get_window_attributes(x, *child));
    std::vector<xcb_window_t> shown;
    // Cookie i belongs to child above[i + 1], because the requests were sent starting one past
    // `top`.
    for (size_t i = 0; i < asked.size(); ++i) {
        const ReplyOf attributes{xcb_get_window_attributes_reply(x, asked[i], nullptr)};
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT)
            shown.push_back(above[i + 1]);
    }
    return shown;
}

void RaiseToTop(xcb_connection_t* x, xcb_window_t window) {
    // Stack mode alone, with no sibling given, puts the window at the top of the whole stack.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

bool IsViewable(xcb_connection_t* x, xcb_window_t window) {
    const ReplyOf attributes{xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr)};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<xcb_rectangle_t> GeometryOf(xcb_connection_t* x, xcb_window_t window) {
    const ReplyOf geometry{xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr)};
    if (!geometry) return std::nullopt;
    return xcb_rectangle_t{geometry->x, geometry->y, geometry->width, geometry->height};
}

void PlaceWindow(xcb_connection_t* x, xcb_window_t window, const xcb_rectangle_t& place) {
    // The values must follow the order of the mask bits: x, y, width, height, then border width.
    // The border is set to 0 so that the size given is the whole outer size.
    const uint32_t values[] = {static_cast<uint32_t>(place.x), static_cast<uint32_t>(place.y), place.width,
                               place.height, 0};
    xcb_configure_window(x, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH,
                         values);
}

xcb_window_t FocusedWindow(xcb_connection_t* x) {
    const ReplyOf focus{xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)};
    return focus ? focus->focus : xcb_window_t{XCB_NONE};
}

// The current time, not the program's last event's: the focus moves even when another client
// moved it later than that.
void GiveFocus(xcb_connection_t* x, xcb_window_t window) {
    // If the window later becomes unviewable, the focus reverts to its parent.
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
}

}  // namespace vorlan
#endif
