// Where the password dialog goes over the lock, on the monitors there are.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorlan
