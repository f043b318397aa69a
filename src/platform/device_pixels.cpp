/*
 * Maps single points between the toolkit's coordinates and device pixels, one screen at a time.
 * Each function picks the screen holding the point, scales the offset from that screen's top-left
 * corner by its ratio, and falls back to the first screen, which ScreensNow makes the primary.
 */
#include "platform/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vorlan {

namespace {

// The screen that holds the point by the test given, else the first; none when there are none.
template <typename Holds>
const ScreenScale* ScreenHolding(const std::vector<ScreenScale>& screens, Holds holds) {
    // With no screens the callers hand the point back unchanged.
    if (screens.empty()) return nullptr;
    const auto found = std::find_if(screens.begin(), screens.end(), holds);
    // A point that no screen holds is mapped through the first screen all the same, which extends
    // that screen's scale past its edge.
    return found != screens.end() ? &*found : &screens.front();
}

}  // namespace

std::vector<ScreenScale> ScreensNow() {
    std::vector<ScreenScale> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary goes in first, so it is the screen a stray point falls back to.
    if (primary) screens.push_back({primary->geometry(), primary->devicePixelRatio()});
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    return screens;
}

QRect DevicePixelsOf(const ScreenScale& screen) {
    // Only the size is scaled: a 1280x720 screen at (1920,0) with ratio 1.5 covers 1920x1080
    // device pixels, still from (1920,0).
    return QRect(screen.geometry.topLeft(), screen.geometry.size() * screen.ratio);
}

QPoint ToDevicePixels(const QPoint& logical, const std::vector<ScreenScale>& screens) {
    const ScreenScale* screen =
        ScreenHolding(screens, [&](const ScreenScale& s) { return s.geometry.contains(logical); });
    if (!screen) return logical;
    const QPoint origin = screen->geometry.topLeft();
    // On that screen the logical point (2560,360) becomes (1920,0) + (640,360) × 1.5 = (2880,540).
    return origin + (logical - origin) * screen->ratio;
}

QPoint FromDevicePixels(const QPoint& pixels, const std::vector<ScreenScale>& screens) {
    const ScreenScale* screen =
        ScreenHolding(screens, [&](const ScreenScale& s) { return DevicePixelsOf(s).contains(pixels); });
    if (!screen) return pixels;
    const QPoint origin = screen->geometry.topLeft();
    // The device point (2880,540) is found in (1920,0,1920x1080) and goes back to (1920,0) +
    // (960,540) / 1.5 = (2560,360).
    return origin + (pixels - origin) / screen->ratio;
}

}  // namespace vorlan
