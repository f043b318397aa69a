/*
 * These tests check two pure helpers through tables of cases. EventFor picks the sky event whose
 * range, bounded by four thresholds, holds a number. WithLightningOff gives the number to hand
 * EventFor when lightning is off. RearmInterval turns a random draw and EventInt into a timer
 * interval. Each row reports its inputs when it fails, so a wrong case can be found without a
 * debugger.
 */
#include <gtest/gtest.h>

#include "saver/event_ranges.h"

namespace vorlan {
namespace {

using T = std::array<float, 4>;
constexpr SkyEvent T1 = SkyEvent::Thunder1, T2 = SkyEvent::Thunder2, Seq = SkyEvent::Sequence,
                   Dir = SkyEvent::Direction, No = SkyEvent::None;

// The event each number 0..13 gives, with lightning on and off.
TEST(EventRanges, EachNumberGivesTheEventWhoseRangeHoldsIt) {
    // Each row gives the thresholds, whether lightning is on, and the event expected for each
    // number from 0 to 13. For example, with {0, 3, 3, 7} and lightning on, 0..2 give Thunder1,
    // 3..6 give Sequence, 7..9 give Direction and 10..13 give None, and no number gives Thunder2.
    const struct {
        T thresholds;
        bool lightning;
        std::array<SkyEvent, 14> events;
    } cases[] = {
        {{0, 1, 2, 4}, true, {T1, T2, Seq, Seq, Dir, Dir, Dir, Dir, Dir, Dir, No, No, No, No}},
        {{0, 1, 2, 4}, false, {Seq, Seq, Seq, Seq, Dir, Dir, Dir, Dir, Dir, Dir, No, No, No, No}},
        {{0, 3, 3, 7}, true, {T1, T1, T1, Seq, Seq, Seq, Seq, Dir, Dir, Dir, No, No, No, No}},
        {{0, 3, 3, 7}, false, {Seq, Seq, Seq, Seq, Seq, Seq, Seq, Dir, Dir, Dir, No, No, No, No}},
        {{0, 1, 7, 8}, false, {Seq, Dir, Dir, No, No, No, No, Seq, Dir, Dir, No, No, No, No}},
    };
    for (const auto& c : cases) {
        for (int s = 0; s < 14; ++s) {
            // With lightning off, each number goes through WithLightningOff before EventFor. With
            // lightning on, it is used as it stands.
            const float state = c.lightning ? static_cast<float>(s) : WithLightningOff(static_cast<float>(s), c.thresholds);
            EXPECT_EQ(EventFor(state, c.thresholds), c.events[s])
                << "number " << s << " with thresholds " << c.thresholds[1] << c.thresholds[2] << c.thresholds[3]
                << (c.lightning ? " lightning on" : " lightning off");
        }
    }
}

TEST(EventRanges, TheTimerIsReArmedAroundEventIntWithinWhatATimerTakes) {
    // The rows fit EventInt − 1000 + 2000 × draw + 2, floored at 1. For example, draw 0.9 with
    // 32767 gives 32767 − 1000 + 1800 + 2 = 33569, and draw 0 with 500 gives −498, which is raised
    // to 1.
    const struct { float draw; int eventInt; int interval; } cases[] = {
        {0.0f, 6000, 5002}, {0.5f, 6000, 6002}, {0.99995f, 6000, 7002}, {0.0f, 1000, 2},
        {0.0f, 20000, 19002}, {0.0f, 500, 1}, {0.0f, -32768, 1}, {0.9f, 32767, 33569},
    };
    for (const auto& c : cases) EXPECT_EQ(RearmInterval(c.draw, c.eventInt), c.interval) << c.draw << " " << c.eventInt;
}

}  // namespace
}  // namespace vorlan
