/*
 * Implements the two random sources: ClockRandom draws from a Mersenne Twister seeded from the
 * system clock, and ScriptedRandom replays queued values in order, throwing when a value lies
 * outside [0, 1) or the queue runs out.
 */
#include "world/random.h"

#include <chrono>
#include <stdexcept>

namespace vorlan {

ClockRandom::ClockRandom()
    : ClockRandom(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

ClockRandom::ClockRandom(uint32_t seed) : engine_(seed) {}

void ClockRandom::Randomize() {
    engine_.seed(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

float ClockRandom::Rnd() {
    // The top 24 bits make an exact float below 1; a float distribution may round up to 1.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

ScriptedRandom::ScriptedRandom(std::vector<float> values) { Queue(std::move(values)); }

void ScriptedRandom::Queue(std::vector<float> values) {
    for (float value : values) {
        if (!(value >= 0.0f && value < 1.0f)) throw std::invalid_argument("scripted random value outside [0, 1)");
        values_.push_back(value);
    }
}

float ScriptedRandom::Rnd() {
    if (next_ == values_.size()) throw std::logic_error("scripted random values ran out");
    return values_[next_++];
}

}  // namespace vorlan
