// The monitors of the screen, and where a dialog over a full-screen window goes on them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace vorlan {

// The monitors as the window system has them at this moment, in the window's coordinates, the
// primary first; each within the screen. On X11 they are asked of the server each time, as the
// toolkit's own list can lag behind or miss a change; elsewhere they are the toolkit's screens.
std::vector<QRect> MonitorsNow(const QWidget& window);

// Where a dialog of this size goes over the area: centred on the part of the area that the
// monitor under the pointer shows, else on the first monitor's part, else on the whole area; and
// inside that part wherever it fits.
QPoint DialogPlace(const QSize& dialog, const QRect& area, const std::vector<QRect>& monitors, const QPoint& pointer);

// Whether the frame stands wholly on one of the monitors.
bool OnOneMonitor(const QRect& frame, const std::vector<QRect>& monitors);

}  // namespace vorlan
