#include "platform/monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/x11_window_stack.h"

#if defined(VORLAN_HAVE_XCB) && __has_include(<xcb/randr.h>)
#include <xcb/randr.h>
#define VORLAN_HAVE_RANDR 1
#endif

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
// The window's coordinates of a rectangle of the screen's pixels, rounded inwards.
QRect Logical(const xcb_rectangle_t& pixels, qreal scale) {
    const int left = static_cast<int>(std::ceil(pixels.x / scale));
    const int top = static_cast<int>(std::ceil(pixels.y / scale));
    const int right = static_cast<int>(std::floor((pixels.x + pixels.width) / scale));
    const int bottom = static_cast<int>(std::floor((pixels.y + pixels.height) / scale));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// RandR's monitors (the server's, with those a person set by hand), the primary first; none where
// the server has no such list.
std::vector<xcb_rectangle_t> MonitorsOf(xcb_connection_t* x, xcb_window_t root) {
    std::vector<xcb_rectangle_t> monitors;
#ifdef VORLAN_HAVE_RANDR
    if (!HasExtension(x, &xcb_randr_id)) return monitors;
    const ReplyOf reply{xcb_randr_get_monitors_reply(x, xcb_randr_get_monitors(x, root, 1), nullptr)};
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& monitor = *it.data;
        const xcb_rectangle_t place{monitor.x, monitor.y, monitor.width, monitor.height};
        monitors.insert(monitor.primary ? monitors.begin() : monitors.end(), place);
    }
#else
    Q_UNUSED(x);
    Q_UNUSED(root);
#endif
    return monitors;
}

std::vector<QRect> MonitorsOnX11(xcb_connection_t* x, qreal scale) {
    const xcb_screen_t* screen = DisplayScreen(x);
    const std::optional<xcb_rectangle_t> root = screen ? GeometryOf(x, screen->root) : std::nullopt;
    if (!root) return {};
    const QRect whole = Logical(xcb_rectangle_t{0, 0, root->width, root->height}, scale);
    std::vector<QRect> monitors;
    for (const xcb_rectangle_t& monitor : MonitorsOf(x, screen->root))
        if (const QRect shown = Logical(monitor, scale).intersected(whole); !shown.isEmpty()) monitors.push_back(shown);
    if (monitors.empty()) monitors.push_back(whole);  // the screen is one monitor then
    return monitors;
}
#endif

// A dialog larger than the area keeps its top-left corner in it.
QPoint CentredIn(const QSize& dialog, const QRect& area) {
    return {area.left() + std::max(0, (area.width() - dialog.width()) / 2),
            area.top() + std::max(0, (area.height() - dialog.height()) / 2)};
}

}  // namespace

std::vector<QRect> MonitorsNow(const QWidget& window) {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) return MonitorsOnX11(x, window.devicePixelRatioF());
#else
    Q_UNUSED(window);
#endif
    std::vector<QRect> monitors;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) monitors.push_back(primary->geometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) monitors.push_back(screen->geometry());
    return monitors;
}

QPoint DialogPlace(const QSize& dialog, const QRect& area, const std::vector<QRect>& monitors, const QPoint& pointer) {
    std::vector<QRect> shown;
    for (const QRect& monitor : monitors)
        if (const QRect part = monitor.intersected(area); !part.isEmpty()) shown.push_back(part);
    if (shown.empty()) return CentredIn(dialog, area);
    const auto underPointer = std::find_if(shown.begin(), shown.end(), [&](const QRect& part) { return part.contains(pointer); });
    return CentredIn(dialog, underPointer != shown.end() ? *underPointer : shown.front());
}

bool OnOneMonitor(const QRect& frame, const std::vector<QRect>& monitors) {
    return std::any_of(monitors.begin(), monitors.end(), [&](const QRect& monitor) { return monitor.contains(frame); });
}

}  // namespace vorlan
