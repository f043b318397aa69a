// How the toolkit's coordinates map to the screen's device pixels when the desktop is scaled.
// A screen keeps its device-pixel top-left and scales only its size, so the toolkit's plane has
// gaps and overlaps where the monitors have none: a point maps through the screen it is on,
// native = origin + (logical − origin) × ratio, as the toolkit maps a top-level window's place.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

namespace vorlan {

// One of the toolkit's screens: its geometry in the toolkit's coordinates and its scale.
struct ScreenScale {
    QRect geometry;
    qreal ratio = 1;
};

// The toolkit's screens now, the primary first.
std::vector<ScreenScale> ScreensNow();

// The screen's rectangle in device pixels.
QRect DevicePixelsOf(const ScreenScale& screen);

// A point of the toolkit's coordinates in device pixels, through the screen that holds it
// (else the first one).
QPoint ToDevicePixels(const QPoint& logical, const std::vector<ScreenScale>& screens);

// The toolkit's coordinates of a point of device pixels: the inverse of ToDevicePixels, through
// the screen whose device pixels hold the point (else the first one).
QPoint FromDevicePixels(const QPoint& pixels, const std::vector<ScreenScale>& screens);

}  // namespace vorlan
