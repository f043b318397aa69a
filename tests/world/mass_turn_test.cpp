#include <gtest/gtest.h>

#include <vector>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

struct Jet {
    float dir;
    float owner = kComputerJet;
};

// Jets 0..n-1 in play, spaced apart, with the given headings and owners.
void Squadron(WorldRig& rig, const std::vector<Jet>& jets) {
    rig.TouchAll();
    for (size_t i = 0; i < jets.size(); ++i)
        rig.Put(static_cast<int>(i), static_cast<int16_t>(210 * i), 100, jets[i].dir, jets[i].owner);
    rig.world.LastPlane = static_cast<int16_t>(jets.size() - 1);
}

TEST(MassTurn, EachComputerJetTurnsTowardTheHeadingTheOneBeforeItTook) {
    const struct {
        std::vector<Jet> jets;
        float head;
        std::vector<float> headings;
        float headAfter;
    } cases[] = {
        // The Up key with no user jet: the first turns clockwise to 0, the rest follow it.
        {{{1}, {1}, {1}, {1}}, 5, {0, 0, 0, 0}, 0},
        {{{0}, {0}, {0}, {0}}, 4, {7, 7, 7, 7}, 7},
        // Only the first is steered toward the caller's heading.
        {{{0}, {4}, {2}}, 2, {1, 3, 3}, 3},
        // People's jets are skipped, and the heading passes over them.
        {{{3}, {6, kLocalUserJet}, {0, 2}, {1}}, 5, {4, 6, 0, 2}, 2},
        // No computer jet: the caller's variable keeps its value.
        {{{2, kLocalUserJet}, {5, 0}}, 6, {2, 5}, 6},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        Squadron(rig, c.jets);
        float head = c.head;
        rig.world.ChangeDir(head);
        for (size_t i = 0; i < c.jets.size(); ++i)
            EXPECT_EQ(rig.world.Planes[static_cast<int>(i)].dir, c.headings[i]) << "jet " << i << ", head " << c.head;
        EXPECT_EQ(head, c.headAfter) << "head " << c.head;
        EXPECT_EQ(rig.random.Remaining(), 0u);
    }
}

TEST(MassTurn, WithHeadingAnyOnlyTheFirstComputerJetChooses) {
    WorldRig rig;
    Squadron(rig, {{5, kLocalUserJet}, {3}, {3}, {0}});
    rig.random.Queue({0.9f});  // jet 1 chooses 7 and turns to 2
    float head = 128;
    rig.world.ChangeDir(head);
    EXPECT_EQ(rig.world.Planes[1].dir, 2);
    EXPECT_EQ(rig.world.Planes[2].dir, 2);
    EXPECT_EQ(rig.world.Planes[3].dir, 1);
    EXPECT_EQ(head, 1);
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

TEST(MassTurn, AJetAlreadyOnTheGivenHeadingStepsAtOnce) {
    WorldRig rig;
    Squadron(rig, {{3}, {2}});
    float head = 2;
    rig.world.ChangeDir(head);  // jet 0 turns to 2, then jet 1, on 2 already, steps
    EXPECT_EQ(rig.world.Planes[0].X, 0);
    EXPECT_EQ(rig.world.Planes[1].X, 214);
    EXPECT_EQ(rig.world.Planes[1].Y, 104);
}

TEST(MassTurn, OnlyTheJetsInPlayTurn) {
    WorldRig rig;
    Squadron(rig, {{1}, {1}, {1}});
    rig.world.LastPlane = 1;
    float head = 2;
    rig.world.ChangeDir(head);
    EXPECT_EQ(rig.world.Planes[1].dir, 2);
    EXPECT_EQ(rig.world.Planes[2].dir, 1);
}

TEST(MassTurn, AHeadingOffTheTablesTurnsNoJet) {
    WorldRig rig;
    Squadron(rig, {{1}, {1}});
    float head = 9;
    rig.world.ChangeDir(head);
    EXPECT_EQ(rig.world.Planes[0].dir, 1);
    EXPECT_EQ(rig.world.Planes[1].dir, 1);
    EXPECT_EQ(head, 9);
}

}  // namespace
}  // namespace vorlan
