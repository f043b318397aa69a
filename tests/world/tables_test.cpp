/*
 * Checks the tables BuildMotionTables derives from a step size, and the bounds WorldBoundsFor
 * derives from a screen size, against values written out by hand.
 */
#include <gtest/gtest.h>

#include "world/motion_tables.h"
#include "world/world_bounds.h"

namespace vorlan {
namespace {

TEST(MotionTables, DirsAreTheUnitStepsTimesStep) {
    // Heading 0 is (-1, 1) and the unit steps go round to (-1, 0) at heading 7; every scaled value
    // such as -2.5 is exact in float, so EXPECT_EQ can compare them directly.
    const struct { float dx, dy; } unit[] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    for (float step : {4.0f, 2.5f, 1.0f, 15.0f}) {
        const MotionTables tables = BuildMotionTables(step);
        for (int heading = 0; heading < 8; ++heading) {
            EXPECT_EQ(tables.Dirs[heading].dx, unit[heading].dx * step) << heading << " at " << step;
            EXPECT_EQ(tables.Dirs[heading].dy, unit[heading].dy * step) << heading << " at " << step;
        }
    }
}

TEST(MotionTables, DirToLeadsFromTheJetTowardItsTarget) {
    const MotionTables tables = BuildMotionTables(4);
    // Each case gives the signs of the jet's offset from its target; with both signs zero DirTo
    // returns 128, the value the turn tests pass as no fixed heading.
    const struct { int sx, sy; float heading; } cases[] = {
        {-1, -1, 2}, {0, -1, 1}, {1, -1, 0},  // jet above its target
        {-1, 0, 3},  {0, 0, 128}, {1, 0, 7},  // level
        {-1, 1, 4},  {0, 1, 5},  {1, 1, 6},   // below
    };
    for (const auto& c : cases) EXPECT_EQ(tables.DirTo(c.sx, c.sy), c.heading) << c.sx << ", " << c.sy;
}

TEST(MotionTables, StartPosFillsTheCornerBlockFirst) {
    const MotionTables tables = BuildMotionTables(4);
    // The first four jets take the 2 x 2 block at the corner, and only then do starts spread out
    // into the 3 x 3 block.
    const GridCell cells[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, 2}, {2, 0}};
    for (int jet = 0; jet < 9; ++jet) {
        EXPECT_EQ(tables.StartPos[jet].column, cells[jet].column) << jet;
        EXPECT_EQ(tables.StartPos[jet].row, cells[jet].row) << jet;
    }
}

TEST(WorldBounds, ReachTwoHundredPixelsBeyondTheScreen) {
    // Each bound is w + 200, h + 200, w + 400 and h + 400, summed in 16 bits, so 32600 + 200 wraps
    // to 32800 - 65536 = -32736.
    const struct { int16_t w, h; WorldBounds bounds; } cases[] = {
        {1024, 768, {1224, 968, 1424, 1168}},
        {800, 600, {1000, 800, 1200, 1000}},
        {1920, 1080, {2120, 1280, 2320, 1480}},
        {0, 0, {200, 200, 400, 400}},           // the preview, before the screen size is taken
        {32600, 100, {-32736, 300, -32536, 500}},  // 16-bit sums
    };
    for (const auto& c : cases) EXPECT_EQ(WorldBoundsFor(c.w, c.h), c.bounds) << c.w << " x " << c.h;
}

}  // namespace
}  // namespace vorlan
