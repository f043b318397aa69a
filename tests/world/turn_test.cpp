/*
 * Checks how Plane::ChangeDir turns a jet on a WorldRig. A jet moves at most one heading per call,
 * along the shorter way, and steps instead when it is already on course. A jet driven by a partner
 * is left alone. Heading 128 lets the jet pick its own heading, either toward the local user's jet
 * or at random. Any other heading outside 0..7 is refused. Each test reads back dir, the head
 * argument, which ChangeDir overwrites with the new heading, the sprite column, the position, and
 * the random numbers that were drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

// The new heading for each difference d = head - dir: +1 counter-clockwise,
// -1 clockwise, 0 the wanted heading itself.
const std::map<int, int> kTurnByDifference = {
    {-7, +1}, {-6, +1}, {-5, +1}, {-4, -1}, {-3, -1}, {-2, -1}, {-1, 0},
    {1, 0},   {2, +1},  {3, +1},  {4, -1},  {5, -1},  {6, -1},  {7, -1},
};

// Covers every pair of distinct headings, so every difference from -7 to 7 occurs. A difference of
// +4 or -4 turns clockwise. For example dir 1 toward 5 gives d = 4, so the jet turns -1, to (1 - 1
// + 8) % 8 = 0.
TEST(ChangeDir, TurnsOneHeadingAlongTheShorterWay) {
    for (int dir = 0; dir < 8; ++dir)
        for (int wanted = 0; wanted < 8; ++wanted) {
            // Equal headings are skipped here, because a jet already on course steps instead of
            // turning; see ALiveJetAlreadyOnCourseStepsAtOnce.
            if (wanted == dir) continue;
            WorldRig rig;
            rig.TouchAll();
            Plane& plane = rig.Put(0, 300, 300, static_cast<float>(dir));
            const int turn = kTurnByDifference.at(wanted - dir);
            // Adding 8 before the modulo makes a clockwise turn from heading 0 land on 7 rather
            // than -1.
            const int expected = turn == 0 ? wanted : (dir + turn + 8) % 8;
            float head = static_cast<float>(wanted);
            plane.ChangeDir(rig.world, head);
            EXPECT_EQ(plane.dir, expected) << "dir " << dir << ", head " << wanted;
            EXPECT_EQ(head, expected) << "dir " << dir << ", head " << wanted;
            // The sheet column follows the heading on a 201-pixel pitch, so heading 3 shows the
            // column at x = 603.
            EXPECT_EQ(plane.GetSpriteX(), expected * 201);
            EXPECT_EQ(plane.X, 300);  // a turn is not a step
            EXPECT_EQ(plane.Y, 300);
            // With a fixed heading no random number may be drawn.
            EXPECT_EQ(rig.random.Remaining(), 0u);
        }
}

TEST(ChangeDir, TheNamedTurns) {
    // For 2 toward 5, d = 3, so the jet turns +1 to 3. For 5 toward 2, d = -3, so it turns -1 to
    // 4.
    const struct { float dir, head, newDir; } cases[] = {
        {0, 7, 7}, {7, 0, 0},  // one step away, across 7 and 0
        {1, 5, 0}, {5, 1, 4},  // opposite: clockwise
        {2, 5, 3}, {5, 2, 4},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& plane = rig.Put(0, 0, 0, c.dir);
        float head = c.head;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(plane.dir, c.newDir) << c.dir << " toward " << c.head;
        EXPECT_EQ(head, c.newDir) << c.dir << " toward " << c.head;
    }
}

TEST(ChangeDir, ALiveJetAlreadyOnCourseStepsAtOnce) {
    WorldRig rig;
    rig.TouchAll();
    // Heading 3 has the unit step (1, 0), so at step 4 each call moves X by 4 while Y stays put.
    Plane& plane = rig.Put(0, 100, 100, 3);
    for (int call = 1; call <= 3; ++call) {
        float head = 3;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(head, 3);
        EXPECT_EQ(plane.X, 100 + 4 * call);
        // The animation frame flips on every step: 1, 0, 1.
        EXPECT_EQ(plane.GetAnimFrame(), call % 2);
    }
    EXPECT_NE(rig.work, Surface(1024, 768));  // drawn with each step
}

TEST(ChangeDir, ADeadJetOnCourseNeitherTurnsNorMoves) {
    WorldRig rig;
    rig.TouchAll();
    Plane& plane = rig.Put(0, 100, 100, 3);
    // Any nonzero IsDead marks the jet as dead.
    plane.IsDead = 5;
    float head = 3;
    plane.ChangeDir(rig.world, head);
    EXPECT_EQ(plane.X, 100);
    EXPECT_EQ(plane.dir, 3);
    EXPECT_EQ(head, 3);
    EXPECT_EQ(rig.work, Surface(1024, 768));
    // From 3 toward 5, d = 2, so the jet turns +1 and lands on 4, not on 5.
    head = 5;  // a dead jet still turns
    plane.ChangeDir(rig.world, head);
    EXPECT_EQ(plane.dir, 4);
}

TEST(ChangeDir, APartnersJetIsLeftAsItIs) {
    for (float wanted : {2.0f, 128.0f}) {
        WorldRig rig;
        rig.TouchAll();
        // Neither a fixed heading nor 128 changes anything here, and head is handed back
        // untouched.
        Plane& plane = rig.Put(0, 100, 100, 6, 4);
        float head = wanted;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(plane.dir, 6);
        EXPECT_EQ(plane.X, 100);
        EXPECT_EQ(head, wanted);
        EXPECT_EQ(rig.random.Remaining(), 0u);  // no heading was drawn
    }
}

TEST(ChangeDir, TheLocalUsersJetTurnsLikeAComputerJet) {
    WorldRig rig;
    rig.TouchAll();
    // From 1 toward 4, d = 3, so the jet turns +1 to 2, just as a computer jet would.
    Plane& plane = rig.Put(0, 100, 100, 1, kLocalUserJet);
    float head = 4;
    plane.ChangeDir(rig.world, head);
    EXPECT_EQ(plane.dir, 2);
    EXPECT_EQ(head, 2);
}

TEST(ChangeDir, WithoutAUserJetTheJetDrawsItsOwnHeading) {
    // Each chosen heading in the case comments equals r * 8 rounded down, so 0.9 gives 7. From dir
    // 3, heading 7 is d = 4 away, which turns the jet clockwise to 2.
    const struct { float r, dir, newDir; } cases[] = {
        {0.9f, 3, 2},   // chooses 7: d = 4, clockwise
        {0.3f, 3, 2},   // chooses 2: one step away
        {0.0f, 7, 0},   // chooses 0
        {0.5f, 0, 7},   // chooses 4: opposite
        {0.45f, 3, 3},  // chooses 3, its own heading: no step then
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& plane = rig.Put(0, 100, 100, c.dir);
        rig.random.Queue({c.r});
        float head = 128;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(plane.dir, c.newDir) << c.r;
        EXPECT_EQ(head, c.newDir) << c.r;
        // Unlike a fixed heading equal to dir, a heading drawn at random never makes the jet step
        // within the same call.
        EXPECT_EQ(plane.X, 100) << c.r;
        EXPECT_EQ(rig.random.Remaining(), 0u);
    }
}

TEST(ChangeDir, HeadingAnyAimsAtTheUsersJet) {
    // The user's jet 5 at (500, 300); the level band runs 500..700 across and 300..500 down.
    const struct { int16_t x, y; float aim; } cases[] = {
        {499, 300, 3}, {701, 300, 7}, {500, 299, 1}, {500, 501, 5},
        {499, 299, 2}, {701, 299, 0}, {499, 501, 4}, {701, 501, 6},
        {499, 500, 3}, {700, 400, 128}, {500, 300, 128},  // the band's edges count as level
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        // The jet is aimed at the user's jet even though that jet is dead.
        rig.Put(5, 500, 300, 0, kLocalUserJet).IsDead = 9;  // dead or alive
        // Slot 0 of ControlledPlane names jet 5 as the user's jet to aim at.
        rig.world.ControlledPlane[0] = 5;
        // Start one heading off the aim, so one call reaches it.
        const float aim = c.aim == 128 ? 6 : c.aim;
        // The jet starts one heading past the aim, so d = -1 and a single call sets dir to the aim
        // itself.
        Plane& plane = rig.Put(0, c.x, c.y, static_cast<float>((static_cast<int>(aim) + 1) % 8));
        // Inside the band on both axes the jet draws at random: 0.75 * 8 = 6.
        if (c.aim == 128) rig.random.Queue({0.75f});  // level on both axes: a random heading, 6
        float head = 128;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(plane.dir, aim) << c.x << ", " << c.y;
        EXPECT_EQ(rig.random.Remaining(), 0u) << c.x << ", " << c.y;
    }
}

TEST(ChangeDir, ASlotNamingNoJetIsNoUserToAimAt) {
    // None of these slot values names a jet, whether it is out of range, fractional or NaN, so the
    // jet draws its heading; 0.3 * 8 rounds down to 2, its own heading.
    for (float slot : {128.0f, 12.0f, 9.5f, -1.0f, NAN}) {
        WorldRig rig;
        rig.TouchAll();
        rig.world.ControlledPlane[0] = slot;
        Plane& plane = rig.Put(0, 0, 0, 2);
        rig.random.Queue({0.3f});  // 2: the jet's own heading
        float head = 128;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(plane.dir, 2) << slot;
        EXPECT_EQ(rig.random.Remaining(), 0u) << slot;
    }
}

TEST(ChangeDir, AHeadingOffTheTablesIsRefused) {
    // Refused headings include values outside 0..7 other than 128, fractions, NaN and infinity.
    for (float wanted : {8.0f, -1.0f, 2.5f, 127.0f, 129.0f, 255.0f, NAN, INFINITY}) {
        WorldRig rig;
        rig.TouchAll();
        Plane& plane = rig.Put(0, 100, 100, 7);
        float head = wanted;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(plane.dir, 7) << wanted;
        EXPECT_EQ(plane.GetSpriteX(), 7 * 201) << wanted;
        EXPECT_EQ(plane.X, 100) << wanted;
        // NaN never equals itself, so a NaN that comes back unchanged is checked with isnan.
        EXPECT_TRUE(head == wanted || (std::isnan(head) && std::isnan(wanted))) << wanted;
        EXPECT_EQ(rig.work, Surface(1024, 768)) << wanted;
    }
}

TEST(ChangeDir, AJetLeftOffTheTablesTurnsBackOntoThem) {
    // Only a partner's record can bring such a heading; the jet flies on as a computer jet.
    const struct { float dir, head, newDir; } cases[] = {{8, 7, 7}, {9, 3, 2}, {200, 5, 1}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        // The jet is set up without Put, so that an off-table dir can be written into it directly.
        Plane& plane = rig.world.Planes[0];
        plane.dir = c.dir;
        float head = c.head;
        plane.ChangeDir(rig.world, head);
        EXPECT_EQ(plane.dir, c.newDir) << c.dir;
        // The sheet column is worked out again from the new heading.
        EXPECT_EQ(plane.GetSpriteX(), c.newDir * 201) << c.dir;
    }
}

}  // namespace
}  // namespace vorlan
