#include <gtest/gtest.h>

#include <vector>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::TestBackground;
using testing::WorldRig;

TEST(AllPlaneMove, MovesAndDrawsTheLiveJetsAndCountsDownTheDead) {
    const struct {
        float owner, isDead;
        bool moves, drawn;
        float isDeadAfter;
    } cases[] = {
        {kComputerJet, 0, true, true, 0},
        {kLocalUserJet, 0, true, true, 0},
        {4, 0, false, true, 0},            // a partner's jet is only drawn
        {kComputerJet, 3, false, false, 2},
        {kLocalUserJet, 1, false, false, 0},
        {4, 200, false, false, 200},       // a dead partner's jet waits for its records
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& plane = rig.Put(0, 400, 300, 3, c.owner);
        plane.IsDead = c.isDead;
        rig.world.LastPlane = 0;
        rig.world.AllPlaneMove();
        EXPECT_EQ(plane.X, c.moves ? 404 : 400) << c.owner << " dead " << c.isDead;
        EXPECT_EQ(rig.work != Surface(1024, 768), c.drawn) << c.owner << " dead " << c.isDead;
        EXPECT_EQ(plane.IsDead, c.isDeadAfter) << c.owner << " dead " << c.isDead;
    }
}

TEST(AllPlaneMove, ADeadJetFliesOnFromWhereItDiedOnceItsCountIsOut) {
    WorldRig rig;
    rig.TouchAll();
    Plane& plane = rig.Put(0, 400, 300, 3);
    plane.IsDead = 2;
    rig.world.LastPlane = 0;
    for (int tick = 0; tick < 2; ++tick) rig.world.AllPlaneMove();
    EXPECT_EQ(plane.X, 400);
    EXPECT_EQ(plane.IsDead, 0);
    rig.world.AllPlaneMove();
    EXPECT_EQ(plane.X, 404);
}

TEST(AllPlaneMove, OnlyTheJetsUpToLastPlaneFly) {
    const struct { int16_t lastPlane; int flying; } cases[] = {{0, 1}, {3, 4}, {9, 10}, {-1, 0}, {12, 10}, {-7, 0}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        for (int i = 0; i < 10; ++i) rig.Put(i, static_cast<int16_t>(100 * i), 0, 1);
        rig.world.LastPlane = c.lastPlane;
        rig.world.AllPlaneMove();
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(rig.world.Planes[i].Y, i < c.flying ? 4 : 0) << c.lastPlane << " jet " << i;
    }
}

TEST(AllPlaneMove, TouchesNoJetOutOfPlay) {
    WorldRig rig;
    rig.world.LastPlane = 1;
    rig.random.Queue({0.1f, 0.1f});
    rig.world.AllPlaneMove();
    EXPECT_TRUE(rig.world.Planes.Exists(1));
    EXPECT_FALSE(rig.world.Planes.Exists(2));
}

// The frame the window shows: background, every live jet in index order with
// its mask ANDed and its picture XORed at its new place, then the outlines.
TEST(Frame, IsTheBackgroundWithEachJetMaskedAndDrawnAndTheOutlinesOnTop) {
    WorldRig rig(1024, 768);
    rig.TouchAll();
    rig.settings.PlaneNum = 9;
    rig.world.ResetLastPlane();
    rig.Put(0, 100, 100, 0);
    rig.Put(1, 180, 150, 3);  // overlaps jet 0
    rig.Put(2, -150, 500, 4, kLocalUserJet);
    rig.Put(3, 900, 650, 2, 0);  // partner 0's jet, partly off the screen
    rig.Put(4, 500, 300, 6).IsDead = 5;
    rig.Put(5, 1222, 400, 3);  // wraps this tick
    rig.Put(6, 400, -190, 5, 7).IsDead = 1;  // a dead partner's jet: no outline
    rig.Put(7, 600, 100, 1);
    rig.Put(8, 700, 500, 7);
    rig.Put(9, 300, 400, 5);
    rig.world.Planes[7].Move(rig.world);  // frame 1 for a few
    rig.world.Planes[8].Move(rig.world);
    rig.world.ControlledPlane[0] = 2;
    rig.world.ControlledPlane[1] = 3;
    rig.world.ControlledPlane[8] = 6;
    rig.world.ControlledPlane[9] = 9;  // partner 8 drives a computer-coded jet: outlined all the same

    const Surface background = TestBackground(1024, 768);
    rig.work = background;
    rig.world.AllPlaneMove();
    rig.world.DrawOutlines();

    Surface expected = background;
    for (int i = 0; i < 10; ++i) {
        const Plane& plane = rig.world.Planes[i];
        if (plane.IsDead != 0) continue;
        const int column = static_cast<int>(plane.dir) * 201;
        const int frameRow = static_cast<int>(plane.GetAnimFrame()) * 201;
        expected.bitBlt(plane.X, plane.Y, 200, 200, rig.sprite, column, 402, RasterOp::SRCAND);
        expected.bitBlt(plane.X, plane.Y, 200, 200, rig.sprite, column, frameRow, RasterOp::SRCINVERT);
    }
    const std::vector<OutlineRect> outlines = {
        {-146, 496, 54, 696, Rgb(0, 0, 255)},    // the local user's jet 2, moved up-right
        {900, 650, 1100, 850, Rgb(255, 0, 0)},   // partner 0's jet 3
        {300, 396, 500, 596, Rgb(0, 128, 128)},  // partner 8's jet 9
    };
    EXPECT_EQ(rig.world.OutlineRects(), outlines);
    for (const OutlineRect& o : outlines)
        DrawDottedRoundRect(expected, o.left, o.top, o.right, o.bottom, 20, 20, o.colour);

    EXPECT_EQ(rig.world.Planes[5].X, 1226 - 1424);
    EXPECT_EQ(rig.work, expected);
}

}  // namespace
}  // namespace vorlan
