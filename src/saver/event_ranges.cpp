/*
 * Sorts an event number into one of four ranges set by ascending thresholds, and derives the event
 * timer's next interval from a random draw.
 */
#include "saver/event_ranges.h"

#include <algorithm>

#include "core/numbers.h"

namespace vorlan {

namespace {

constexpr int kLongestInterval = 65535;

bool Holds(float start, float end, float s) { return start <= s && s <= end; }

}  // namespace

SkyEvent EventFor(float s, const std::array<float, 4>& T) {
    // Each range stops one below the next threshold. With thresholds {0, 2, 5, 8}, the numbers 0–1
    // give Thunder1, 2–4 Thunder2, 5–7 Sequence and 8–9 Direction.
    if (Holds(T[0], T[1] - 1, s)) return SkyEvent::Thunder1;
    if (Holds(T[1], T[2] - 1, s)) return SkyEvent::Thunder2;
    if (Holds(T[2], T[3] - 1, s)) return SkyEvent::Sequence;
    if (Holds(T[3], 9, s)) return SkyEvent::Direction;
    return SkyEvent::None;
}

float WithLightningOff(float eventState, const std::array<float, 4>& T) {
    // With T[2] = 5, the number 3 becomes 8, landing in Direction.
    return eventState < T[2] ? eventState + T[2] : eventState;
}

int RearmInterval(float draw, int EventInt) {
    // A hand-edited EventInt below 998 would ask for a negative interval.
    return std::clamp(NearestInt32(static_cast<double>(draw) * 2000 + EventInt - 998), 1, kLongestInterval);
}

}  // namespace vorlan
