// Where the password dialog goes over the lock, on the monitors there are, and how its place in
// device pixels becomes the toolkit's on a scaled desktop.
#include <gtest/gtest.h>

#include "platform/device_pixels.h"
#include "platform/monitors.h"
#include "support/qt_print.h"

namespace vorlan {
namespace {

const QSize kDialog(320, 160);
const QRect kLeft(0, 0, 1920, 1080), kRight(1920, 0, 1920, 1080);
const QRect kBoth(0, 0, 3840, 1080);

TEST(DialogPlace, CentredOnTheMonitorThePointerIsOnWithinTheArea) {
    const struct {
        const char* what;
        QRect area;
        std::vector<QRect> monitors;
        QPoint pointer;
        QPoint expected;
    } cases[] = {
        {"the pointer on the left monitor", kBoth, {kLeft, kRight}, {100, 100}, {800, 460}},
        {"the pointer on the right monitor", kBoth, {kLeft, kRight}, {3000, 100}, {2720, 460}},
        {"the pointer off every monitor: the first", kBoth, {kRight, kLeft}, {5000, 100}, {2720, 460}},
        {"a monitor gone: the pointer left where it was", kLeft, {kLeft}, {3000, 100}, {800, 460}},
        {"the monitors' list runs past the area: only the part in it counts", kLeft, {kBoth}, {100, 100}, {800, 460}},
        {"no monitor in the area: its middle", QRect(0, 0, 1000, 800), {QRect(2000, 0, 500, 500)}, {0, 0}, {340, 320}},
        {"no monitors at all", QRect(0, 0, 1000, 800), {}, {0, 0}, {340, 320}},
        {"a monitor smaller than the dialog: its top-left corner", kBoth, {QRect(100, 50, 200, 100)}, {150, 60},
         {100, 50}},
        {"a monitor off the origin", QRect(-1920, 0, 3840, 1080), {QRect(-1920, 0, 1920, 1080)}, {-5, 5}, {-1120, 460}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogPlace(kDialog, c.area, c.monitors, c.pointer), c.expected) << c.what;
}

TEST(OnOneMonitor, OnlyAFrameWhollyOnOneMonitorIs) {
    const std::vector<QRect> monitors = {kLeft, kRight};
    const struct {
        QRect frame;
        bool expected;
    } cases[] = {
        {QRect(QPoint(800, 460), kDialog), true},
        {QRect(QPoint(2720, 460), kDialog), true},
        {QRect(QPoint(1600, 460), kDialog), true},   // up to the left one's last column
        {QRect(QPoint(1601, 460), kDialog), false},  // across both
        {QRect(QPoint(3600, 460), kDialog), false},  // partly off the screen
        {QRect(QPoint(4000, 460), kDialog), false},  // wholly off it
        {QRect(QPoint(0, 0), QSize(1920, 1080)), true},
    };
    for (const auto& c : cases) EXPECT_EQ(OnOneMonitor(c.frame, monitors), c.expected) << ::testing::PrintToString(c.frame);
    EXPECT_FALSE(OnOneMonitor(QRect(QPoint(0, 0), kDialog), {}));
}

// Monitors in device pixels: two side by side, a grid of four, and three of different sizes.
const std::vector<QRect> kTwo = {kLeft, kRight};
const std::vector<QRect> kGrid = {kLeft, kRight, QRect(0, 1080, 1920, 1080), QRect(1920, 1080, 1920, 1080)};
const std::vector<QRect> kThree = {kLeft, QRect(1920, 0, 2560, 1440), QRect(4480, 0, 1280, 1024)};

// The toolkit's screens for these monitors at this scale: each keeps its top-left, its size shrinks.
std::vector<ScreenScale> ScaledScreens(const std::vector<QRect>& monitors, qreal ratio) {
    std::vector<ScreenScale> screens;
    for (const QRect& monitor : monitors) screens.push_back({QRect(monitor.topLeft(), monitor.size() / ratio), ratio});
    return screens;
}

TEST(DevicePixels, APointMapsThroughTheScreenThatHoldsIt) {
    const struct {
        const char* what;
        const std::vector<QRect>& monitors;
        qreal ratio;
        QPoint pixels;
        QPoint logical;
    } cases[] = {
        {"two, unscaled", kTwo, 1, {2720, 476}, {2720, 476}},
        {"two at 1.5, the right one", kTwo, 1.5, {2721, 477}, {2454, 318}},
        {"two at 2, the right one", kTwo, 2, {2720, 476}, {2320, 238}},
        {"two at 2, the left one", kTwo, 2, {800, 476}, {400, 238}},
        {"grid at 2, bottom right", kGrid, 2, {2720, 1556}, {2320, 1318}},
        {"grid at 1.5, bottom left", kGrid, 1.5, {801, 1557}, {534, 1398}},
        {"grid at 1.5, top right", kGrid, 1.5, {2220, 300}, {2120, 200}},
        {"three, unscaled, the last", kThree, 1, {5000, 500}, {5000, 500}},
        {"three at 2, the middle", kThree, 2, {3200, 720}, {2560, 360}},
        {"three at 1.5, the last", kThree, 1.5, {4960, 450}, {4800, 300}},
    };
    for (const auto& c : cases) {
        const std::vector<ScreenScale> screens = ScaledScreens(c.monitors, c.ratio);
        EXPECT_EQ(FromDevicePixels(c.pixels, screens), c.logical) << c.what;
        EXPECT_EQ(ToDevicePixels(c.logical, screens), c.pixels) << c.what;
    }
}

TEST(DevicePixels, APointOnNoScreenMapsThroughTheFirst) {
    const std::vector<ScreenScale> screens = ScaledScreens({kRight, kLeft}, 2);
    EXPECT_EQ(FromDevicePixels({5000, 100}, screens), QPoint(3460, 50));
    EXPECT_EQ(ToDevicePixels({1000, 100}, screens), QPoint(80, 200));  // between the screens' logical places
    EXPECT_EQ(FromDevicePixels({5, 7}, {}), QPoint(5, 7));
    EXPECT_EQ(ToDevicePixels({5, 7}, {}), QPoint(5, 7));
}

// Where the toolkit puts a top-level window of this size moved to the position: through the
// screen that holds the middle of its rectangle.
QRect PlacedByTheToolkit(const QPoint& position, const QSize& size, const std::vector<ScreenScale>& screens) {
    const QPoint middle = QRect(position, size).center();
    for (const ScreenScale& screen : screens) {
        if (!screen.geometry.contains(middle)) continue;
        const QPoint origin = screen.geometry.topLeft();
        return QRect(origin + (position - origin) * screen.ratio, size * screen.ratio);
    }
    return QRect();
}

// On every monitor of each layout at each scale, the dialog placed in device pixels and moved to
// the position that gives stands wholly on the monitor the pointer is on, in its middle.
TEST(ScaledDesktop, TheDialogLandsWhollyOnThePointersMonitor) {
    const struct {
        const char* what;
        const std::vector<QRect>& monitors;
    } layouts[] = {{"two side by side", kTwo}, {"a grid of four", kGrid}, {"three", kThree}};
    for (const auto& layout : layouts) {
        QRect screen;
        for (const QRect& monitor : layout.monitors) screen |= monitor;
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const std::vector<ScreenScale> screens = ScaledScreens(layout.monitors, ratio);
            for (const QRect& monitor : layout.monitors) {
                SCOPED_TRACE(::testing::Message() << layout.what << " at " << ratio << ", the pointer on "
                                                  << ::testing::PrintToString(monitor));
                const QPoint place = DialogPlace(kDialog * ratio, screen, layout.monitors, monitor.center());
                const QRect placed = PlacedByTheToolkit(FromDevicePixels(place, screens), kDialog, screens);
                EXPECT_TRUE(monitor.contains(placed)) << ::testing::PrintToString(placed);
                EXPECT_LE((placed.center() - monitor.center()).manhattanLength(), 2)
                    << ::testing::PrintToString(placed);
            }
        }
    }
}

}  // namespace
}  // namespace vorlan
