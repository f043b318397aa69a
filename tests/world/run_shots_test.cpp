/*
 * Checks World::RunShots over jets 0..LastPlane. Each jet without a live shot takes one draw, and
 * only a live computer jet fires when the draw is within ShootProb and EnaShot rounds to non-zero.
 * Firing costs a second draw for the kind. The shots of every jet in range step and are drawn
 * whatever the jet's owner or state. Each case queues exactly the draws it expects: a missing draw
 * throws and a spare one leaves Remaining above zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

// 0.09 gives 9 + 1 = 10, within 10, so it fires; 0.1 gives 11 and does not; 0.011 gives 2.1, cut
// to 2, above 1.
TEST(RunShots, ALiveComputerJetWithoutShotsFiresWhenTheDrawIsWithinShootProb) {
    // The draw is the integer part of x * 100 + 1: 1..100.
    const struct { int16_t shootProb; float x; bool fires; } cases[] = {
        {100, 0.999f, true}, {100, 0.0f, true}, {0, 0.0f, false}, {0, 0.999f, false},
        {10, 0.09f, true},  // 10
        {10, 0.1f, false},  // 11
        {1, 0.0f, true},    // 1
        {1, 0.011f, false},  // 2
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootProb = c.shootProb;
        Plane& jet = rig.Put(0, 300, 200, 3);
        rig.world.LastPlane = 0;
        rig.random.Queue({c.x});
        // Only a firing jet draws a second time, for its shot's kind.
        if (c.fires) rig.random.Queue({0.5f});  // the kind
        rig.world.RunShots();
        EXPECT_EQ(jet.ShotNum, c.fires ? 1 : 0) << c.shootProb << " drawing " << c.x;
        EXPECT_EQ(rig.random.Remaining(), 0u) << c.shootProb << " drawing " << c.x;
    }
}

// Jets 0, 2, 3, 4 and 5 have no shot and draw once each, five draws; at 100 the two live computer
// jets, 0 and 5, fire and take one kind draw each.
TEST(RunShots, AtShootProb100EveryLiveComputerJetWithoutAShotFiresAndEveryJetWithoutShotsDraws) {
    const struct { int16_t shootProb; size_t draws; std::vector<float> shotNum; } cases[] = {
        // jets: live computer, computer with a shot, dead computer, user's, partner's, live computer
        {100, 5 + 2, {1, 1, 0, 0, 0, 1}},
        {0, 5, {0, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootProb = c.shootProb;
        rig.Put(0, 0, 0, 3);
        Plane& busy = rig.Put(1, 300, 0, 3);
        // The busy jet's bomb starts at state 20 at (500, 300); one step takes it to 19 and x 528.
        busy.StartShoot(rig.world, kBombShot);
        rig.Put(2, 600, 0, 3).IsDead = 4;
        rig.Put(3, 0, 300, 3, kLocalUserJet);
        rig.Put(4, 300, 300, 3, 2);
        rig.Put(5, 600, 300, 3);
        rig.world.LastPlane = 5;
        rig.random.Queue(std::vector<float>(c.draws, 0.5f));
        rig.world.RunShots();
        EXPECT_EQ(rig.random.Remaining(), 0u) << c.shootProb;
        for (int i = 0; i <= 5; ++i) EXPECT_EQ(rig.world.Planes[i].ShotNum, c.shotNum[i]) << c.shootProb << " jet " << i;
        EXPECT_EQ(busy.GetShots()[0].ShotState, 19) << c.shootProb;  // its shot stepped on
        EXPECT_EQ(busy.GetShots()[0].ShotX, 528) << c.shootProb;
    }
}

TEST(RunShots, EnaShotRoundedToZeroStopsTheFireButNotTheDraw) {
    // EnaShot rounds halves to even, so 0.5 stops the fire like 0; 1.5 and -1 round to non-zero
    // and fire. The first draw is taken either way.
    const struct { float enaShot; bool fires; } cases[] = {{1, true}, {0, false}, {0.5f, false}, {1.5f, true}, {-1, true}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootProb = 100;
        rig.settings.EnaShot = c.enaShot;
        Plane& jet = rig.Put(0, 300, 200, 3);
        rig.world.LastPlane = 0;
        rig.random.Queue({0.5f});
        if (c.fires) rig.random.Queue({0.5f});
        rig.world.RunShots();
        EXPECT_EQ(jet.ShotNum, c.fires ? 1 : 0) << c.enaShot;
        EXPECT_EQ(rig.random.Remaining(), 0u) << c.enaShot;
    }
}

TEST(RunShots, AJetFiresAgainOnlyOnceItsExplodingShotHasFreedItsSlot) {
    WorldRig rig;
    rig.TouchAll();
    rig.settings.ShootProb = 100;
    // With flight length 0 the shot strikes at the next step, then shows two clouds before its
    // slot frees.
    rig.settings.ShootLength = 0;  // strikes at the next tick
    Plane& jet = rig.Put(0, 300, 200, 3);
    rig.world.LastPlane = 0;
    const struct { float shotNum; size_t draws; } ticks[] = {
        {1, 2},  // fires
        {1, 0},  // impact
        {1, 0},  // big cloud
        {0, 0},  // small cloud: free, no draw this tick
        {1, 2},  // fires again
    };
    // The tick whose step frees the slot takes no draw; the jet draws and fires again only on the
    // tick after.
    for (size_t tick = 0; tick < std::size(ticks); ++tick) {
        rig.random.Queue(std::vector<float>(ticks[tick].draws, 0.5f));
        rig.world.RunShots();
        EXPECT_EQ(jet.ShotNum, ticks[tick].shotNum) << "tick " << tick;
        EXPECT_EQ(rig.random.Remaining(), 0u) << "tick " << tick;
    }
}

TEST(RunShots, TheShotsOfDeadAndPartnersJetsGoOnAndAreDrawn) {
    // For a computer, local user or partner owner, a dead jet's bomb still steps to 528 and is
    // drawn on the work surface.
    for (float owner : {kComputerJet, kLocalUserJet, 0.0f, 8.0f}) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootProb = 0;
        Plane& jet = rig.Put(0, 300, 200, 3, owner);
        jet.StartShoot(rig.world, kBombShot);
        jet.IsDead = 100;
        rig.world.LastPlane = 0;
        rig.ShowDesktop();
        rig.world.RunShots();
        EXPECT_EQ(jet.GetShots()[0].ShotX, 528) << owner;
        Surface expected = rig.background;
        testing::ShotDrawn(expected, rig.sheets.Missile, 528, 300, 3);
        EXPECT_EQ(rig.work, expected) << owner;
    }
}

TEST(RunShots, OnlyTheJetsUpToLastPlaneShootOrDraw) {
    // LastPlane -1 runs no jet; 20 still stops at jet 9, ten draws in all.
    const struct { int16_t lastPlane; size_t draws; } cases[] = {{-1, 0}, {0, 1}, {3, 4}, {9, 10}, {20, 10}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootProb = 0;
        rig.world.LastPlane = c.lastPlane;
        rig.random.Queue(std::vector<float>(c.draws, 0.5f));
        rig.world.RunShots();
        EXPECT_EQ(rig.random.Remaining(), 0u) << c.lastPlane;
    }
}

}  // namespace
}  // namespace vorlan
