#include <gtest/gtest.h>

#include <vector>

#include "test_sprite.h"
#include "world/masked_blit.h"

namespace vorlan {
namespace {

using testing::TestBackground;
using testing::TestSprite;

// The platform's two steps: the mask with AND, then the picture with XOR.
Surface TwoSteps(const Surface& background, int x, int y, int w, int h, const Surface& sheet, int pictureX,
                 int pictureY, int maskX, int maskY) {
    Surface result = background;
    result.bitBlt(x, y, w, h, sheet, maskX, maskY, RasterOp::SRCAND);
    result.bitBlt(x, y, w, h, sheet, pictureX, pictureY, RasterOp::SRCINVERT);
    return result;
}

TEST(MaskedBlit, GivesThePixelsOfTheTwoRasterSteps) {
    const Surface sheet = TestSprite();
    const Surface background = TestBackground(640, 480);
    const struct { int x, y, w, h, pictureX, pictureY, maskX, maskY; } cases[] = {
        {0, 0, 200, 200, 0, 0, 0, 402},
        {100, 50, 200, 200, 603, 201, 603, 402},
        {-50, -30, 200, 200, 1407, 0, 1407, 402},   // off the top-left
        {500, 400, 200, 200, 804, 201, 804, 402},   // off the bottom-right
        {-199, 5, 200, 200, 201, 0, 201, 402},      // one column left
        {639, 479, 200, 200, 201, 0, 201, 402},     // one pixel left
        {-200, 0, 200, 200, 0, 0, 0, 402},          // nothing left
        {640, 0, 200, 200, 0, 0, 0, 402},
        {10, 10, 200, 200, 1500, 0, 1500, 402},     // partly off the sheet: the steps clip apart
        {10, 10, 200, 200, 0, 450, 0, 402},
        {10, 10, 0, 200, 0, 0, 0, 402},
        {10, 10, -5, 200, 0, 0, 0, 402},
    };
    for (const auto& c : cases) {
        Surface fused = background;
        MaskedBlit(fused, c.x, c.y, c.w, c.h, sheet, c.pictureX, c.pictureY, c.maskX, c.maskY);
        EXPECT_EQ(fused, TwoSteps(background, c.x, c.y, c.w, c.h, sheet, c.pictureX, c.pictureY, c.maskX, c.maskY))
            << c.x << ", " << c.y << " from " << c.pictureX << ", " << c.pictureY;
    }
}

// Drawn over its ink alone, row by row, a cell leaves the pixels the whole cell
// leaves, wherever it stands over the target's edges.
TEST(MaskedBlit, TheInkAloneDrawsWhatTheWholeCellDraws) {
    // A cell with a blank row, a row inked at one pixel, a hole and a mask-only mark.
    Surface sheet(8, 16, Rgb(0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) sheet.setPixel(x, 8 + y, Rgb(255, 255, 255));
    const struct { int x, y; Pixel picture, mask; } inks[] = {
        {1, 1, Rgb(9, 8, 7), Rgb(0, 0, 0)},   {6, 1, Rgb(1, 2, 3), Rgb(0, 0, 0)},   {3, 3, Rgb(50, 0, 0), Rgb(0, 0, 0)},
        {2, 5, Rgb(0, 0, 0), Rgb(0, 255, 0)}, {5, 5, Rgb(0, 60, 0), Rgb(255, 0, 0)}, {4, 6, Rgb(7, 7, 7), Rgb(0, 0, 0)},
    };
    for (const auto& ink : inks) {
        sheet.setPixel(ink.x, ink.y, ink.picture);
        sheet.setPixel(ink.x, 8 + ink.y, ink.mask);
    }
    const CellInk ink = InkOf(sheet, 0, 0, 0, 8, 8, 8);
    EXPECT_EQ(ink.x, 1);
    EXPECT_EQ(ink.y, 1);
    EXPECT_EQ(ink.w, 6);
    EXPECT_EQ(ink.h, 6);
    EXPECT_EQ(ink.rows, (std::vector<InkRow>{{0, 6}, {0, 0}, {2, 3}, {0, 0}, {1, 5}, {3, 4}}));

    const Surface background = TestBackground(20, 12);
    for (int y = -8; y <= 12; ++y)
        for (int x = -8; x <= 20; ++x) {
            Surface whole = background, inked = background;
            MaskedBlit(whole, x, y, 8, 8, sheet, 0, 0, 0, 8);
            MaskedBlitInk(inked, x, y, ink, sheet, 0, 0, 0, 8);
            ASSERT_EQ(inked, whole) << "at " << x << ", " << y;
        }
}

TEST(MaskedBlit, KeepsTheTopByteOpaque) {
    Surface sheet(2, 2, Rgb(0, 0, 0));
    sheet.bits()[0] = 0x00FFFFFFu;  // a mask pixel without its top byte
    Surface target(1, 1, Rgb(1, 2, 3));
    MaskedBlit(target, 0, 0, 1, 1, sheet, 1, 1, 0, 0);
    EXPECT_EQ(target.pixel(0, 0), Rgb(1, 2, 3));
}

}  // namespace
}  // namespace vorlan
