/*
 * Checks how computer jets are placed, with the rig's random source fed queued draws.
 * InitComputerPlanes draws a horizontal side, a vertical side and one heading shared by all. Each
 * jet not flown by a person then takes a frame draw, preceded by a construction draw on a fresh
 * world; people's jets keep their place and heading. InitPos refuses bad cells and headings.
 * InitTables builds the motion tables once, places the jets and sets LastPlane from PlaneNum.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

struct Spot {
    int16_t x, y;
};

// The draws of a placement on a fresh world: the two sides and the heading,
// then for each of the nine jets its construction and its place's frame.
std::vector<float> PlacementDraws(float horizontal, float vertical, float heading) {
    std::vector<float> draws{horizontal, vertical, heading};
    // 0.9 is each construction draw; frames alternate 0.2 and 0.7, which give frame 0 to even jets
    // and 1 to odd ones.
    for (int jet = 0; jet < 9; ++jet) draws.insert(draws.end(), {0.9f, jet % 2 ? 0.7f : 0.2f});
    return draws;
}

TEST(Placement, TheWorkedPlacementsOfBothCorners) {
    const struct {
        float planeDist, horizontal, vertical;
        std::array<Spot, 9> spots;
    } cases[] = {
        {25, 0.2f, 0.2f,
         {{{0, 200}, {0, -50}, {-250, 200}, {-250, -50}, {-250, -300}, {-500, -50}, {-500, -300}, {0, -300},
           {-500, 200}}}},
        {25, 0.7f, 0.7f,
         {{{1024, 568}, {1024, 818}, {774, 568}, {774, 818}, {774, 1068}, {524, 818}, {524, 1068}, {1024, 1068},
           {524, 568}}}},
        {33, 0.2f, 0.2f,
         {{{0, 200}, {0, -66}, {-266, 200}, {-266, -66}, {-266, -332}, {-532, -66}, {-532, -332}, {0, -332},
           {-532, 200}}}},
        {33, 0.7f, 0.7f,
         {{{1024, 568}, {1024, 834}, {758, 568}, {758, 834}, {758, 1100}, {492, 834}, {492, 1100}, {1024, 1100},
           {492, 568}}}},
        {0, 0.7f, 0.2f,  // right and top: the jets of the grid touch
         {{{1024, 200}, {1024, 0}, {824, 200}, {824, 0}, {824, -200}, {624, 0}, {624, -200}, {1024, -200},
           {624, 200}}}},
        {50, 0.2f, 0.7f,  // left and bottom at the widest spacing
         {{{0, 568}, {0, 868}, {-300, 568}, {-300, 868}, {-300, 1168}, {-600, 868}, {-600, 1168}, {0, 1168},
           {-600, 568}}}},
    };
    // Spacing is 200 + 2 * PlaneDist (250 for 25, 266 for 33). Columns step left from X 0 or 1024;
    // rows step up from Y 200 or down from Y 568. Jets fill (column, row) in the order (0,0),
    // (0,1), (1,0), (1,1), (1,2), (2,1), (2,2), (0,2), (2,0).
    for (const auto& c : cases) {
        WorldRig rig;
        rig.settings.PlaneDist = c.planeDist;
        rig.random.Queue(PlacementDraws(c.horizontal, c.vertical, 0.4f));
        rig.world.InitComputerPlanes();
        for (int jet = 0; jet < 9; ++jet) {
            const Plane& plane = rig.world.Planes[jet];
            EXPECT_EQ(plane.X, c.spots[jet].x) << "jet " << jet << ", PlaneDist " << c.planeDist;
            EXPECT_EQ(plane.Y, c.spots[jet].y) << "jet " << jet << ", PlaneDist " << c.planeDist;
        }
        // Every queued draw is taken, so a fresh placement uses exactly 3 + 2 * 9 draws.
        EXPECT_EQ(rig.random.Remaining(), 0u);
    }
}

TEST(Placement, AllComputerJetsShareOneHeadingAndOnlyTheirFramesDiffer) {
    // The heading is the draw times 8 rounded down: 0.124 gives 0, 0.125 gives 1, 0.4 gives 3 and
    // 0.99 gives 7.
    const struct { float r; float heading; } cases[] = {{0.0f, 0}, {0.124f, 0}, {0.125f, 1}, {0.4f, 3}, {0.99f, 7}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.random.Queue(PlacementDraws(0.2f, 0.2f, c.r));
        rig.world.InitComputerPlanes();
        for (int jet = 0; jet < 9; ++jet) {
            const Plane& plane = rig.world.Planes[jet];
            EXPECT_EQ(plane.dir, c.heading) << jet;
            // The sheet column is heading * 201 and the row is frame * 201.
            EXPECT_EQ(plane.GetSpriteX(), c.heading * 201) << jet;
            EXPECT_EQ(plane.GetAnimFrame(), jet % 2) << jet;
            EXPECT_EQ(plane.GetSpriteY(), jet % 2 * 201) << jet;
        }
        EXPECT_FALSE(rig.world.Planes.Exists(9));
    }
}

TEST(Placement, JetsFlownByPeopleKeepTheirPlaceAndHeading) {
    WorldRig rig;
    rig.TouchAll();
    rig.Put(2, 10, 20, 5, kLocalUserJet);
    rig.Put(6, 30, 40, 6, 3);  // partner 3's jet
    rig.world.Planes[4].IsDead = 7;
    rig.random.Queue({0.2f, 0.2f, 0.4f});
    // After TouchAll the jets already exist, so each of the seven computer jets takes only its
    // frame draw.
    rig.random.Queue(std::vector<float>(7, 0.2f));  // a frame for each computer jet
    rig.world.InitComputerPlanes();
    EXPECT_EQ(rig.random.Remaining(), 0u);
    EXPECT_EQ(rig.world.Planes[2].X, 10);
    EXPECT_EQ(rig.world.Planes[2].dir, 5);
    EXPECT_EQ(rig.world.Planes[6].Y, 40);
    EXPECT_EQ(rig.world.Planes[6].dir, 6);
    // At a spacing of 250, jet 3's cell lies one column left of X 0.
    EXPECT_EQ(rig.world.Planes[3].X, -250);  // the computer jets around them are placed
    EXPECT_EQ(rig.world.Planes[3].dir, 3);
    EXPECT_EQ(rig.world.Planes[4].IsDead, 7);  // placing touches neither death nor owner
    EXPECT_EQ(rig.world.Planes[4].UserID, 128);
}

TEST(Placement, InitPosRefusesACellOrHeadingOffTheTables) {
    WorldRig rig;
    rig.TouchAll();
    Plane& plane = rig.Put(0, 11, 22, 2);
    // Cells -1, 9, 8.6, -0.6 and NaN and headings -1, 8 and 128 are each refused: the jet keeps
    // its place and heading and no draw is taken.
    for (float cell : {-1.0f, 9.0f, 8.6f, -0.6f, NAN}) plane.InitPos(rig.world, cell, 1.25, 3, 0, 0);
    for (int16_t heading : {-1, 8, 128}) plane.InitPos(rig.world, 0, 1.25, heading, 0, 0);
    EXPECT_EQ(plane.X, 11);
    EXPECT_EQ(plane.Y, 22);
    EXPECT_EQ(plane.dir, 2);
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

TEST(InitTables, BuildsTheTablesPlacesTheJetsAndClearsTheFormationFlag) {
    WorldRig rig;
    rig.settings.Step = 2.5f;
    rig.settings.PlaneNum = 0;
    rig.world.SequenceRunning = -1;
    rig.random.Queue(PlacementDraws(0.7f, 0.7f, 0.4f));
    rig.world.InitTables();
    // PlaneNum 0 sets LastPlane to 0, yet all nine computer jets are still placed.
    EXPECT_EQ(rig.world.SoundFlags, 25);
    EXPECT_EQ(rig.world.SequenceRunning, 0);
    EXPECT_EQ(rig.world.LastPlane, 0);
    // Heading 4 moves +Step in X and -Step in Y.
    EXPECT_EQ(rig.world.Motion.Dirs[4].dx, 2.5f);
    EXPECT_EQ(rig.world.Motion.Dirs[4].dy, -2.5f);
    for (int jet = 0; jet < 9; ++jet) EXPECT_TRUE(rig.world.Planes.Exists(jet)) << jet;
    EXPECT_FALSE(rig.world.Planes.Exists(9));
    EXPECT_EQ(rig.world.Planes[8].X, 524);
    rig.settings.Step = 8;  // the tables are built once
    EXPECT_EQ(rig.world.Motion.Dirs[4].dx, 2.5f);
}

TEST(InitTables, LastPlaneIsPlaneNumRoundedAndKeptInsideThePlanes) {
    // PlaneNum is rounded half to even (2.5 to 2, 3.5 to 4), then held to -1..9, where -1 means no
    // jet in play. 9.5 rounds to 10 and is held at 9, values past 16 bits are held too, and NaN
    // gives 0.
    const struct { float planeNum; int16_t lastPlane; } cases[] = {
        {3, 3}, {2.5f, 2}, {3.5f, 4}, {0, 0}, {8, 8}, {9, 9},
        {-1, -1},  // no jet in play
        {-5, -1}, {9.5f, 9}, {12, 9}, {40000, 9}, {-40000, -1}, {NAN, 0},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.settings.PlaneNum = c.planeNum;
        rig.world.ResetLastPlane();
        EXPECT_EQ(rig.world.LastPlane, c.lastPlane) << c.planeNum;
    }
}

}  // namespace
}  // namespace vorlan
