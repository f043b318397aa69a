// The one random generator of a run: uniform values in [0, 1) that the code scales.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace vorlan {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A fresh value, uniform in [0, 1).
    virtual float Rnd() = 0;
    // Seeds the generator from the clock; a scripted source keeps its script.
    virtual void Randomize() {}
};

// The generator of a real run.
class ClockRandom final : public RandomSource {
public:
    ClockRandom();  // seeded from the clock
    explicit ClockRandom(uint32_t seed);
    float Rnd() override;
    void Randomize() override;

private:
    std::mt19937 engine_;
};

// Plays a fixed list of values, so a test knows every draw the world makes.
// Running out is an error: a test then learns the world drew more than it expected.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<float> values);

    // Appends values; each must lie in [0, 1).
    void Queue(std::vector<float> values);
    float Rnd() override;

    size_t Remaining() const { return values_.size() - next_; }
    size_t Drawn() const { return next_; }

private:
    std::vector<float> values_;
    size_t next_ = 0;
};

}  // namespace vorlan
