// `Planes`: the ten jets, indices 0..9. A jet is built the first time anything
// touches it, so a jet nothing has touched holds the construction defaults and
// draws its random frame only then.
#pragma once

#include <array>
#include <optional>

#include "world/plane.h"

namespace vorlan {

class PlaneArray {
public:
    static constexpr int kCount = 10;

    explicit PlaneArray(RandomSource& random) : random_(random) {}

    // The jet at `index`, built on first touch. An index outside 0..9 throws
    // std::out_of_range; callers look indices up through PlaneIndex first.
    Plane& operator[](int index);

    // Whether the jet at `index` has been touched yet.
    bool Exists(int index) const;

private:
    RandomSource& random_;
    std::array<std::optional<Plane>, kCount> planes_;
};

// The index of `Planes` that a stored number names (rounded to the nearest
// whole number, halves to even), or nothing when it names no jet: 128 (no
// jet), anything outside 0..9, NaN.
std::optional<int> PlaneIndex(double value);

}  // namespace vorlan
