/*
 * Checks Plane::Move on a WorldRig world. A computer jet steps one motion-table entry along its
 * heading, wraps once it passes two hundred pixels beyond the screen, and flips its exhaust frame.
 * It is then drawn into the work buffer, mask with AND and picture with XOR. A jet owned by
 * partner 0 keeps its place and frame and is only drawn. A heading that is not a whole number from
 * 0 to 7 does nothing. Each case starts from a fresh rig and calls TouchAll before Put.
 */
#include <gtest/gtest.h>

#include <utility>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

TEST(Move, StepsAndWrapsTwoHundredPixelsBeyondTheScreen) {
    // 1024 x 768 with Step 4: WrapMaxX 1224, WrapMaxY 968, WrapWidth 1424, WrapHeight 1168.
    const struct { int16_t x, y; float dir; int16_t newX, newY; } cases[] = {
        {1220, 0, 3, 1224, 0},       // exactly at WrapMaxX: stays
        {1224, 0, 3, -196, 0},       // 1228 is carried back
        {-196, 0, 7, -200, 0},       // exactly at -200: stays
        {-197, 0, 7, 1223, 0},       // -201 comes back at ScreenW + 199
        {0, 964, 1, 0, 968},
        {0, 968, 1, 0, -196},
        {0, -197, 5, 0, 967},
        {1224, 968, 2, -196, -196},  // both axes at once
        {-500, 200, 3, 928, 200},    // placed far out: one wrap per move
        {500, -700, 4, 504, 464},
        {100, 100, 0, 96, 104},
        {100, 100, 6, 96, 96},
    };
    // Tracing {500, -700, 4}: heading 4 adds 4 to X and takes 4 from Y, giving (504, -704). -704
    // is below -200, so WrapHeight 1168 is added once, giving 464. A coordinate is only carried
    // when it passes a bound, so 1224 and -200 stay put.
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& plane = rig.Put(0, c.x, c.y, c.dir);
        plane.Move(rig.world);
        EXPECT_EQ(plane.X, c.newX) << c.x << ", " << c.y << " heading " << c.dir;
        EXPECT_EQ(plane.Y, c.newY) << c.x << ", " << c.y << " heading " << c.dir;
    }
}

// With a 0 x 0 screen the bounds are -200 and 200 and the wrap span is 400: (200, -200) steps to
// (204, -204), and each axis is carried by 400 to (-196, 196).
TEST(Move, ThePreviewWorldSpansMinus200To200) {
    WorldRig rig(0, 0);
    rig.TouchAll();
    Plane& plane = rig.Put(0, 200, -200, 4);
    plane.Move(rig.world);
    EXPECT_EQ(plane.X, -196);
    EXPECT_EQ(plane.Y, 196);
}

// Heading 3 moves 2.5 along X, so x + 2.5 is 2.5, 3.5, 4.5, 5.5 and -0.5, which round to the even
// neighbour: 2, 4, 4, 6 and 0.
TEST(Move, AFractionalStepIsRoundedHalvesToEven) {
    const struct { int16_t x; int16_t newX; } cases[] = {{0, 2}, {1, 4}, {2, 4}, {3, 6}, {-3, 0}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.settings.Step = 2.5f;
        // Motion is built once, so setting Step alone would leave the old entries in place; the
        // tables are rebuilt from it here.
        rig.world.Motion = BuildMotionTables(rig.settings.Step);
        rig.TouchAll();
        Plane& plane = rig.Put(0, c.x, 0, 3);
        plane.Move(rig.world);
        EXPECT_EQ(plane.X, c.newX) << c.x;
    }
}

TEST(Move, EveryStepFlipsTheExhaustFrame) {
    WorldRig rig;
    rig.TouchAll();
    Plane& plane = rig.Put(0, 0, 0, 1);
    for (int step = 1; step <= 4; ++step) {
        plane.Move(rig.world);
        // The frame starts at 0 and alternates, and the sprite row follows it at 201 pixels per
        // frame.
        EXPECT_EQ(plane.GetAnimFrame(), step % 2);
        EXPECT_EQ(plane.GetSpriteY(), step % 2 * 201);
    }
}

TEST(Move, DrawsTheMaskWithAndThenThePictureWithXor) {
    WorldRig rig;
    rig.TouchAll();
    const Surface background = testing::TestBackground(1024, 768);
    rig.work = background;
    Plane& plane = rig.Put(0, 96, 54, 2);
    plane.Move(rig.world);  // to (100, 58), frame 1

    Surface expected = background;
    // The sheet keeps headings in 201-pixel columns, the picture in its frame's row (201 for frame
    // 1) and the mask in row 402; the expected image applies the two raster steps by hand.
    expected.bitBlt(100, 58, 200, 200, rig.sprite, 2 * 201, 402, RasterOp::SRCAND);
    expected.bitBlt(100, 58, 200, 200, rig.sprite, 2 * 201, 201, RasterOp::SRCINVERT);
    EXPECT_EQ(rig.work, expected);

    // Spot checks against the sheet's own drawing: jet, shadow, clear.
    EXPECT_EQ(rig.work.pixel(100 + 50, 58 + 60), testing::JetColour(2, 1, 50, 60));
    // The expected value encodes the shadow's checkerboard: where the offsets inside the cell sum
    // to an even number the pixel is black, elsewhere the background shows through.
    const int shadowX = 100 + 20 + 10 * 2 + 80 + 2, shadowY = 58 + 60;  // right of the jet, checkered
    EXPECT_EQ(rig.work.pixel(shadowX, shadowY), (shadowX - 100 + shadowY - 58) % 2 == 0
                                                    ? Rgb(0, 0, 0)
                                                    : background.pixel(shadowX, shadowY));
    // Near the cell's corner the mask keeps the background and the picture leaves it unchanged.
    EXPECT_EQ(rig.work.pixel(100 + 5, 58 + 5), background.pixel(105, 63));
}

// Owner 0 marks a partner's jet: Move leaves its place and frame (0, so picture row 0) as set and
// only draws it. The expected image starts from a blank screen-size surface, as the rig's work
// buffer does.
TEST(Move, APartnersJetIsOnlyDrawnWhereItsRecordPutIt) {
    WorldRig rig;
    rig.TouchAll();
    Plane& plane = rig.Put(0, 300, 200, 5, 0);
    const float frame = plane.GetAnimFrame();
    plane.Move(rig.world);
    EXPECT_EQ(plane.X, 300);
    EXPECT_EQ(plane.Y, 200);
    EXPECT_EQ(plane.GetAnimFrame(), frame);

    Surface expected(1024, 768);
    expected.bitBlt(300, 200, 200, 200, rig.sprite, 5 * 201, 402, RasterOp::SRCAND);
    expected.bitBlt(300, 200, 200, 200, rig.sprite, 5 * 201, 0, RasterOp::SRCINVERT);
    EXPECT_EQ(rig.work, expected);
}

// None of these headings names a column of the sheet, so Move neither steps nor blits and the work
// buffer stays blank.
TEST(Move, AHeadingOffTheSheetNeitherStepsNorDraws) {
    for (float dir : {8.0f, 255.0f, -1.0f, 2.5f}) {
        WorldRig rig;
        rig.TouchAll();
        Plane& plane = rig.Put(0, 300, 200, 0);
        plane.dir = dir;  // as only a partner's record could set it
        plane.Move(rig.world);
        EXPECT_EQ(plane.X, 300) << dir;
        EXPECT_EQ(plane.Y, 200) << dir;
        EXPECT_EQ(rig.work, Surface(1024, 768)) << dir;
    }
}

TEST(Move, AJetPartlyOffTheScreenIsClipped) {
    // The expected image relies on bitBlt's own clipping; at (-200, 300) and (1224, 968) the cell
    // lies wholly off the screen, so nothing may change.
    const std::pair<int, int> places[] = {{-150, -120}, {900, 700}, {-200, 300}, {1224, 968}};
    for (const auto& [x, y] : places) {
        WorldRig rig;
        rig.TouchAll();
        const Surface background = testing::TestBackground(1024, 768);
        rig.work = background;
        Plane& plane = rig.Put(0, static_cast<int16_t>(x), static_cast<int16_t>(y), 3, 0);  // drawn in place
        plane.Move(rig.world);
        Surface expected = background;
        expected.bitBlt(x, y, 200, 200, rig.sprite, 3 * 201, 402, RasterOp::SRCAND);
        expected.bitBlt(x, y, 200, 200, rig.sprite, 3 * 201, 0, RasterOp::SRCINVERT);
        EXPECT_EQ(rig.work, expected) << x << ", " << y;
    }
}

}  // namespace
}  // namespace vorlan
