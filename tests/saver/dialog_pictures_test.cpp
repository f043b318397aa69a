// The pictures the dialogs take from the assets: the About window's badge, the settings
// dialog's jet and the program's icon.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <cmath>
#include <numbers>

#include "assets/assets.h"

namespace vorlan {
namespace {

// The badge must be a 220-pixel square whose four corner pixels are fully transparent, while 64
// points on a circle a little inside the cut edge are fully opaque, so the picture fills the
// circle the window cuts.
TEST(DialogPicturesTest, BadgeIsRoundAndTransparentAroundIt) {
    const QImage badge = AboutBadge();
    ASSERT_EQ(badge.size(), QSize(220, 220));
    for (QPoint corner : {QPoint(0, 0), QPoint(219, 0), QPoint(0, 219), QPoint(219, 219)})
        EXPECT_EQ(qAlpha(badge.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // The window cuts the badge to a circle 356 / 380 of its width across: all of it is badge.
    const double radius = 110.0 * 356 / 380 - 1;
    // The radius is 110 × 356 / 380 − 1 ≈ 102.05 about the centre (110, 110). The step at angle 0
    // lands on pixel (212, 110). The one pixel taken off keeps the rounded points inside the cut.
    for (int step = 0; step < 64; ++step) {
        const double angle = 2 * std::numbers::pi * step / 64;
        // Truncation toward zero is rounding down here, because every coordinate stays between
        // about 7.9 and 212.1.
        const QPoint edge(static_cast<int>(110 + radius * std::cos(angle)),
                          static_cast<int>(110 + radius * std::sin(angle)));
        EXPECT_EQ(qAlpha(badge.pixel(edge)), 255) << "at " << edge.x() << "," << edge.y();
    }
}

// Pixels with any transparency are left out. More than a sixth of the 144 × 88 = 12672 pixels
// (over 2112) must be opaque, and more than 80 % of those must have an HSV saturation below 60.
TEST(DialogPicturesTest, JetPictureIsGreyOnTransparent) {
    const QImage jet = VorlanBckPicture();
    ASSERT_EQ(jet.size(), QSize(144, 88));
    EXPECT_EQ(qAlpha(jet.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(jet.pixel(143, 0)), 0);
    int opaque = 0, grey = 0;
    for (int y = 0; y < jet.height(); ++y) {
        for (int x = 0; x < jet.width(); ++x) {
            const QColor colour = QColor::fromRgba(jet.pixel(x, y));
            if (colour.alpha() < 255) continue;
            ++opaque;
            // The comparison is a bool, so each grey pixel adds 1 and any other adds 0.
            grey += colour.hsvSaturation() < 60;
        }
    }
    EXPECT_GT(opaque, jet.width() * jet.height() / 6);
    EXPECT_GT(grey, opaque * 8 / 10);
}

// This is checked for the 16- and 32-pixel sizes. The centre pixel must be yellow, and the pixel
// side / 16 in from the left at mid-height must be opaque and near black. That pixel is column 1
// at 16 pixels and column 2 at 32.
TEST(DialogPicturesTest, ProgramIconIsAYellowBoltOnBlackInTheWindowSizes) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 32}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
        const QImage image = icon.pixmap(side, side).toImage();
        const QColor middle = image.pixelColor(side / 2, side / 2), left = image.pixelColor(side / 16, side / 2);
        EXPECT_TRUE(middle.red() > 200 && middle.green() > 150 && middle.blue() < 100) << side;
        EXPECT_TRUE(left.alpha() == 255 && left.value() < 30) << side;
    }
}

}  // namespace
}  // namespace vorlan
