/*
 * Checks the shooting tables built at setup. The muzzle table holds one x and one y step per
 * heading. The explosion offsets centre each cloud on the 60-pixel mark, rounding halves to even.
 * InitShooting also sets LastPlane from PlaneNum, and InitTables runs that setup with the rest.
 */
#include <gtest/gtest.h>

#include <array>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

TEST(InitShooting, FillsTheMuzzleTableByHeading) {
    WorldRig rig;
    rig.world.Shooting = {};
    rig.world.InitShooting();
    // Entries 0..7 are the x steps for headings 0..7 and entries 8..15 the y steps; each step
    // counts 100 pixels from the jet's cell corner.
    const std::array<float, 16> muzzle = {0, 1, 2, 2, 2, 1, 0, 0, 2, 2, 2, 1, 0, 0, 0, 1};
    EXPECT_EQ(rig.world.Shooting.MuzzleTable, muzzle);
}

TEST(InitShooting, CentresTheCloudsOnTheMarkHalvesToEven) {
    // Small cloud (mark + 9, mark + 6): (60 - 42) / 2 and 5.5 up to 6; big cloud
    // (mark + 2, mark - 2): (60 - 56) / 2 and -2.5 up to -2.
    WorldRig rig;
    rig.world.InitShooting();
    // The order is small cloud x, big cloud x, small cloud y, big cloud y.
    const std::array<int16_t, 4> offsets = {9, 2, 6, -2};
    EXPECT_EQ(rig.world.Shooting.ExplosionOffset, offsets);
}

TEST(InitShooting, TheOffsetsFollowThePicturesSizes) {
    // The cloud heights stay fixed across cases, so only the mark's height moves the y offsets. A
    // 40 x 40 mark gives (40 - 42) / 2 = -1 and (40 - 56) / 2 = -8, then -4.5 to -4 and -12.5 to
    // -12.
    const struct { int markW, markH, smallW, bigW; std::array<int16_t, 4> offsets; } cases[] = {
        {60, 60, 42, 56, {9, 2, 6, -2}},
        {61, 61, 42, 56, {10, 2, 6, -2}},  // 9.5 to 10, 2.5 to 2, 6 and -2 exactly
        {63, 67, 40, 54, {12, 4, 9, 1}},   // 11.5 to 12, 4.5 to 4, 9, 1
        {40, 40, 42, 56, {-1, -8, -4, -12}},  // -4.5 to -4, -12.5 to -12
    };
    for (const auto& c : cases) {
        const Surface shot(120, 30), bigCloud(c.bigW, 131), smallCloud(c.smallW, 99), mark(c.markW, c.markH);
        Surface background(10, 10);
        const ShotSurfaces pictures{shot, shot, bigCloud, smallCloud, bigCloud, smallCloud, mark, mark, mark,
                                    background};
        EXPECT_EQ(BuildShootingTables(pictures).ExplosionOffset, c.offsets) << c.markW << " x " << c.markH;
    }
}

TEST(InitShooting, SetsLastPlaneFromPlaneNum) {
    // 2.5 rounds to 2 and 3.5 to 4; 12 stops at the last jet, 9; -1 is kept, so RunShots then runs
    // no jet.
    const struct { float planeNum; int16_t lastPlane; } cases[] = {{3, 3}, {2.5f, 2}, {3.5f, 4}, {12, 9}, {-1, -1}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.settings.PlaneNum = c.planeNum;
        rig.world.InitShooting();
        EXPECT_EQ(rig.world.LastPlane, c.lastPlane) << c.planeNum;
    }
}

TEST(InitShooting, InitTablesSetsUpTheShots) {
    WorldRig rig;
    rig.world.Shooting = {};
    rig.settings.PlaneNum = 5;
    rig.random.Queue({0.1f, 0.1f, 0.1f});
    rig.random.Queue(std::vector<float>(9 + 9, 0.0f));  // each jet built, then placed
    rig.world.InitTables();
    EXPECT_EQ(rig.world.LastPlane, 5);
    // These two entries match the full tables checked above, showing InitTables filled both.
    EXPECT_EQ(rig.world.Shooting.MuzzleTable[11], 1);
    EXPECT_EQ(rig.world.Shooting.ExplosionOffset[3], -2);
}

}  // namespace
}  // namespace vorlan
