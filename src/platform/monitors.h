// The monitors of the screen, and where a dialog over a full-screen window goes on them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace vorlan {

// Places and sizes are in the screen's device pixels, whatever the desktop's scale: on X11 as the server
// has them, asked each time, as the toolkit's own list can lag behind or miss a change; elsewhere
// the toolkit's, mapped as it maps them. Only a position handed to the toolkit is in its coordinates.

// The monitors at this moment, the primary first; each within the screen.
std::vector<QRect> MonitorsNow();

QPoint PointerNow();

// Where the window stands now, and its size.
QRect WindowPlaceNow(const QWidget& window);

// Where a dialog of this size goes over the area: centred on the part of the area that the
// monitor under the pointer shows, else on the first monitor's part, else on the whole area; and
// inside that part wherever it fits.
QPoint DialogPlace(const QSize& dialog, const QRect& area, const std::vector<QRect>& monitors, const QPoint& pointer);

// Whether the frame stands wholly on one of the monitors.
bool OnOneMonitor(const QRect& frame, const std::vector<QRect>& monitors);

// Where a dialog of this size goes over the window now (DialogPlace on the monitors and the
// pointer now), as the position to move it to in the toolkit's coordinates.
QPoint DialogPositionOver(const QSize& dialog, const QWidget& window);

}  // namespace vorlan
