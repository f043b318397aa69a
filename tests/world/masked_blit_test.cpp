#include <gtest/gtest.h>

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

TEST(MaskedBlit, KeepsTheTopByteOpaque) {
    Surface sheet(2, 2, Rgb(0, 0, 0));
    sheet.bits()[0] = 0x00FFFFFFu;  // a mask pixel without its top byte
    Surface target(1, 1, Rgb(1, 2, 3));
    MaskedBlit(target, 0, 0, 1, 1, sheet, 1, 1, 0, 0);
    EXPECT_EQ(target.pixel(0, 0), Rgb(1, 2, 3));
}

}  // namespace
}  // namespace vorlan
