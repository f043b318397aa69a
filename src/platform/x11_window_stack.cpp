#include "platform/x11_window_stack.h"

#ifdef VORLAN_HAVE_XCB
#include <algorithm>

namespace vorlan {

xcb_window_t TopLevelOf(xcb_connection_t* x, xcb_window_t window) {
    constexpr int kDeepest = 32;  // frames in frames; far more than any window manager makes
    for (int depth = 0; depth < kDeepest; ++depth) {
        const ReplyOf tree{xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr)};
        if (!tree) return XCB_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_NONE) return window;
        window = tree->parent;
    }
    return XCB_NONE;
}

std::vector<StackedWindow> ShownAbove(xcb_connection_t* x, xcb_window_t root, xcb_window_t top) {
    const ReplyOf tree{xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr)};
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
    const xcb_window_t* above = std::find(children, end, top);
    if (above == end) return {};
    // Asked all at once, answered in one round trip.
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (const xcb_window_t* child = above + 1; child != end; ++child)
        asked.push_back(xcb_get_window_attributes(x, *child));
    std::vector<StackedWindow> shown;
    for (size_t i = 0; i < asked.size(); ++i) {
        const ReplyOf attributes{xcb_get_window_attributes_reply(x, asked[i], nullptr)};
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT)
            shown.push_back({above[i + 1], attributes->override_redirect != 0});
    }
    return shown;
}

void PutBeneath(xcb_connection_t* x, xcb_window_t window, xcb_window_t sibling) {
    const uint32_t values[] = {sibling, XCB_STACK_MODE_BELOW};
    xcb_configure_window(x, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

bool IsViewable(xcb_connection_t* x, xcb_window_t window) {
    const ReplyOf attributes{xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr)};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

uint32_t WatchTopLevels(xcb_connection_t* x, xcb_window_t root) {
    const ReplyOf attributes{xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, root), nullptr)};
    const uint32_t before = attributes ? attributes->your_event_mask : 0;
    RootEvents(x, root, before | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    return before;
}

void RootEvents(xcb_connection_t* x, xcb_window_t root, uint32_t mask) {
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
}

bool IsTopLevelChange(const xcb_generic_event_t& event, xcb_window_t root) {
    // Each of these events names the window that reported it and then the window it is about.
    struct Reported {
        uint8_t responseType;
        uint8_t pad;
        uint16_t sequence;
        xcb_window_t reporter;
        xcb_window_t about;
    };
    switch (event.response_type & 0x7f) {
        case XCB_CREATE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_MAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
        case XCB_CIRCULATE_NOTIFY: {
            const auto& reported = reinterpret_cast<const Reported&>(event);
            return reported.reporter == root && reported.about != root;
        }
        default: return false;
    }
}

}  // namespace vorlan
#endif
