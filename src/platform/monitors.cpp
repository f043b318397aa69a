/*
 * Finds the monitors, the pointer and a window's place in device pixels, and picks where a dialog
 * goes over a full-screen window. With an X11 connection each answer comes from the server:
 * RandR's monitors clipped to the root window, the pointer on the root, and the window's geometry
 * translated to root coordinates. Without one, or when the pointer or window query fails, it falls
 * back to Qt's screens through the device-pixel helpers. DialogPlace is plain geometry on these
 * values; DialogPositionOver feeds it the three queries and maps the result back.
 */
#include "platform/monitors.h"

#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "platform/device_pixels.h"
#include "platform/x11_window_stack.h"

#if defined(VORLAN_HAVE_XCB) && __has_include(<xcb/randr.h>)
#include <xcb/randr.h>
#define VORLAN_HAVE_RANDR 1
#endif

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
// RandR's monitors (the server's, with those a person set by hand), the primary first; none where
// the server has no such list.
std::vector<xcb_rectangle_t> MonitorsOf(xcb_connection_t* x, xcb_window_t root) {
    std::vector<xcb_rectangle_t> monitors;
#ifdef VORLAN_HAVE_RANDR
    // Without RandR the list stays empty and MonitorsOnX11 treats the whole screen as one monitor.
    if (!HasExtension(x, &xcb_randr_id)) return monitors;
    // The 1 asks for active monitors only.
    const ReplyOf reply{xcb_randr_get_monitors_reply(x, xcb_randr_get_monitors(x, root, 1), nullptr)};
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& monitor = *it.data;
        const xcb_rectangle_t place{monitor.x, monitor.y, monitor.width, monitor.height};
        // A primary goes to the front; a second one flagged primary would go before the first.
        monitors.insert(monitor.primary ? monitors.begin() : monitors.end(), place);
    }
#else
    Q_UNUSED(x);
    Q_UNUSED(root);
#endif
    return monitors;
}

QRect Rect(const xcb_rectangle_t& place) {
    return QRect(place.x, place.y, place.width, place.height);
}

std::vector<QRect> MonitorsOnX11(xcb_connection_t* x) {
    const xcb_screen_t* screen = DisplayScreen(x);
    const std::optional<xcb_rectangle_t> root = screen ? GeometryOf(x, screen->root) : std::nullopt;
    if (!root) return {};
    // Example: a 1920x1080 monitor at (1920,0) on a 3000x1080 root is clipped to 1080x1080 at
    // (1920,0); one wholly outside the root is dropped.
    const QRect whole(0, 0, root->width, root->height);
    std::vector<QRect> monitors;
    for (const xcb_rectangle_t& monitor : MonitorsOf(x, screen->root))
        if (const QRect shown = Rect(monitor).intersected(whole); !shown.isEmpty()) monitors.push_back(shown);
    if (monitors.empty()) monitors.push_back(whole);  // the screen is one monitor then
    return monitors;
}

std::optional<QPoint> PointerOnX11(xcb_connection_t* x) {
    const xcb_screen_t* screen = DisplayScreen(x);
    if (!screen) return std::nullopt;
    const ReplyOf pointer{xcb_query_pointer_reply(x, xcb_query_pointer(x, screen->root), nullptr)};
    // A pointer on another X screen has no position on this root, so the caller falls back to Qt's
    // cursor.
    if (!pointer || !pointer->same_screen) return std::nullopt;
    return QPoint(pointer->root_x, pointer->root_y);
}

// Only a window the server already has: asking for the id of one would make it.
std::optional<QRect> WindowPlaceOnX11(xcb_connection_t* x, const QWidget& window) {
    const xcb_screen_t* screen = DisplayScreen(x);
    if (!screen || !window.internalWinId()) return std::nullopt;
    const std::optional<xcb_rectangle_t> geometry = GeometryOf(x, IdOf(window));
    // Geometry is relative to the parent, which may be a window manager's frame; translating the
    // window's (0,0) to the root gives its place on the screen.
    const ReplyOf onRoot{
        xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, IdOf(window), screen->root, 0, 0), nullptr)};
    if (!geometry || !onRoot) return std::nullopt;
    return QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
}
#endif

// A dialog larger than the area keeps its top-left corner in it.
QPoint CentredIn(const QSize& dialog, const QRect& area) {
    // Example: a 400-wide dialog in a 1920-wide area at x=0 goes to x=760; a 2000-wide one gets
    // max(0, -40) = 0, so x=0.
    return {area.left() + std::max(0, (area.width() - dialog.width()) / 2),
            area.top() + std::max(0, (area.height() - dialog.height()) / 2)};
}

}  // namespace

std::vector<QRect> MonitorsNow() {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) return MonitorsOnX11(x);
#endif
    std::vector<QRect> monitors;
    // Qt's screens, each turned into a rectangle in device pixels.
    for (const ScreenScale& screen : ScreensNow()) monitors.push_back(DevicePixelsOf(screen));
    return monitors;
}

QPoint PointerNow() {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection())
        if (const std::optional<QPoint> pointer = PointerOnX11(x)) return *pointer;
#endif
    return ToDevicePixels(QCursor::pos(), ScreensNow());
}

QRect WindowPlaceNow(const QWidget& window) {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection())
        if (const std::optional<QRect> place = WindowPlaceOnX11(x, window)) return *place;
#endif
    const QRect geometry = window.geometry();
    // The size is scaled by the window's own ratio, the corner mapped through the current screens.
    return QRect(ToDevicePixels(geometry.topLeft(), ScreensNow()), geometry.size() * window.devicePixelRatioF());
}

QPoint DialogPlace(const QSize& dialog, const QRect& area, const std::vector<QRect>& monitors, const QPoint& pointer) {
    std::vector<QRect> shown;
    for (const QRect& monitor : monitors)
        if (const QRect part = monitor.intersected(area); !part.isEmpty()) shown.push_back(part);
    if (shown.empty()) return CentredIn(dialog, area);
    // The first part holding the pointer wins; with MonitorsNow's list the fallback front() is the
    // primary's part when it overlaps the area.
    const auto underPointer = std::find_if(shown.begin(), shown.end(), [&](const QRect& part) { return part.contains(pointer); });
    return CentredIn(dialog, underPointer != shown.end() ? *underPointer : shown.front());
}

bool OnOneMonitor(const QRect& frame, const std::vector<QRect>& monitors) {
    // The frame must fit wholly inside one monitor: a frame straddling two counts as on none, and
    // an empty list gives false.
    return std::any_of(monitors.begin(), monitors.end(), [&](const QRect& monitor) { return monitor.contains(frame); });
}

QPoint DialogPositionOver(const QSize& dialog, const QWidget& window) {
    // The dialog size comes in device pixels like the three queries; the result is mapped back
    // because move() takes Qt's coordinates.
    const QPoint place = DialogPlace(dialog, WindowPlaceNow(window), MonitorsNow(), PointerNow());
    return FromDevicePixels(place, ScreensNow());
}

}  // namespace vorlan
