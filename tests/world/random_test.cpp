/*
 * Checks that ScriptedRandom hands out queued values in order, counts what it has drawn and what
 * remains, and throws logic_error once it is empty. It refuses values outside [0, 1) with
 * invalid_argument. It also checks that two ClockRandom objects with the same seed give the same
 * sequence, kept within [0, 1).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "world/random.h"

namespace vorlan {
namespace {

TEST(ScriptedRandom, PlaysItsValuesInOrderThenRefuses) {
    ScriptedRandom random({0.25f, 0.0f});
    // Queue appends after the values given to the constructor, so 0.75 comes third.
    random.Queue({0.75f});
    EXPECT_EQ(random.Rnd(), 0.25f);
    EXPECT_EQ(random.Rnd(), 0.0f);
    EXPECT_EQ(random.Remaining(), 1u);
    EXPECT_EQ(random.Rnd(), 0.75f);
    EXPECT_EQ(random.Drawn(), 3u);
    EXPECT_THROW(random.Rnd(), std::logic_error);
}

TEST(ScriptedRandom, TakesOnlyValuesInTheUnitInterval) {
    // 1.0 is refused because the interval stops short of one; NaN fails every range comparison.
    for (float value : {1.0f, -0.1f, 2.0f, std::nanf("")}) {
        ScriptedRandom random;
        EXPECT_THROW(random.Queue({value}), std::invalid_argument) << value;
    }
}

TEST(ClockRandom, GivesValuesFromZeroUpToButNotOne) {
    ClockRandom random(12345);
    ClockRandom again(12345);
    // Each of 100000 draws must stay in range and match the second generator built with the same
    // seed.
    for (int i = 0; i < 100000; ++i) {
        const float value = random.Rnd();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        ASSERT_EQ(value, again.Rnd());
    }
}

}  // namespace
}  // namespace vorlan
