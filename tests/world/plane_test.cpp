/*
 * Checks that a jet built from one scripted draw starts at the origin, with UserID 128, free shot
 * slots and its first frame rounded from that draw. It also checks that PlaneArray builds a jet
 * only the first time an index in 0..9 is touched, and that other indices throw out_of_range
 * without drawing. PlaneIndex is checked to turn a stored number into a jet index only when it
 * rounds into 0..9.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "world/planes.h"
#include "world/random.h"

namespace vorlan {
namespace {

TEST(Plane, ANewJetIsALiveComputerJetAtTheOriginWithFreeSlots) {
    // The single value 0.75 is the jet's only draw, and it rounds to animation frame 1.
    ScriptedRandom random({0.75f});
    const Plane plane(random);
    EXPECT_EQ(plane.X, 0);
    EXPECT_EQ(plane.Y, 0);
    EXPECT_EQ(plane.dir, 0);
    EXPECT_EQ(plane.ShotNum, 0);
    EXPECT_EQ(plane.IsDead, 0);
    EXPECT_EQ(plane.IsDeadLag, 0);
    EXPECT_EQ(plane.Killed, 0);
    EXPECT_EQ(plane.Hit, 0);
    EXPECT_EQ(plane.CHit, 0);
    EXPECT_EQ(plane.UserID, 128);
    EXPECT_EQ(plane.GetAnimFrame(), 1);
    EXPECT_EQ(plane.GetSpriteX(), 0);
    EXPECT_EQ(plane.GetSpriteY(), 0);  // not yet following the frame
    EXPECT_EQ(plane.GetMaskY(), 402);
    EXPECT_EQ(plane.GetNextShot(), 0);
    for (const ShotRec& shot : plane.GetShots()) {
        EXPECT_EQ(shot.ShotState, -3);
        EXPECT_EQ(shot.ShotDC, 0);
        EXPECT_EQ(shot.ShotKind, 0);
        EXPECT_EQ(shot.ShotDir, 0);
        EXPECT_EQ(shot.ShotX, 0);
        EXPECT_EQ(shot.ShotY, 0);
    }
}

TEST(Plane, TheFirstFrameIsTheRandomValueRoundedHalvesToEven) {
    // Rounding goes halves to even: 0.5 gives frame 0, while 0.5001 already gives frame 1.
    const struct { float r, frame; } cases[] = {{0.0f, 0}, {0.25f, 0}, {0.5f, 0}, {0.5001f, 1}, {0.99f, 1}};
    for (const auto& c : cases) {
        ScriptedRandom random({c.r});
        EXPECT_EQ(Plane(random).GetAnimFrame(), c.frame) << c.r;
    }
}

TEST(Planes, AJetIsBuiltOnItsFirstTouchOnly) {
    ScriptedRandom random({0.9f});
    PlaneArray planes(random);
    EXPECT_FALSE(planes.Exists(9));
    planes[9].X = 77;
    EXPECT_TRUE(planes.Exists(9));
    EXPECT_FALSE(planes.Exists(8));
    // Exists draws nothing; the one draw so far came from building jet 9 on its first touch.
    EXPECT_EQ(random.Drawn(), 1u);
    EXPECT_EQ(planes[9].X, 77);  // the same jet, no second draw
    EXPECT_EQ(planes[9].GetAnimFrame(), 1);
    EXPECT_EQ(random.Drawn(), 1u);
}

TEST(Planes, NoIndexOutsideZeroToNineReachesTheArray) {
    // The script is empty, so any draw would throw logic_error; Drawn() staying 0 shows a rejected
    // index never builds a jet.
    ScriptedRandom random;
    PlaneArray planes(random);
    for (int index : {-1, 10, 128, -32768}) {
        EXPECT_THROW(planes[index], std::out_of_range) << index;
        EXPECT_FALSE(planes.Exists(index)) << index;
    }
    EXPECT_EQ(random.Drawn(), 0u);
}

TEST(Planes, AStoredNumberNamesAJetWhenItRoundsIntoZeroToNine) {
    // 2.5 rounds to 2 and 3.5 to 4, halves to even; -0.4 rounds into 0; 9.5 rounds to 10 and -0.6
    // to -1, both outside; NaN and infinity name no jet.
    const struct { double value; int index; } cases[] = {
        {0, 0}, {9, 9}, {2.5, 2}, {3.5, 4}, {9.4, 9}, {-0.4, 0},
        {9.5, -1}, {10, -1}, {128, -1}, {-1, -1}, {-0.6, -1}, {NAN, -1}, {INFINITY, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaneIndex(c.value).value_or(-1), c.index) << c.value;
}

}  // namespace
}  // namespace vorlan
