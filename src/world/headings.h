// Headings and owner codes: the small numbers every jet carries.
#pragma once

#include <cmath>

namespace vorlan {

// Eight headings 45 degrees apart, 0 down-left, then counter-clockwise on the screen
// (y grows downward): down, down-right, right, up-right, up, up-left, left.
inline constexpr int kHeadings = 8;

// Where a heading is asked for, 128 lets the jet choose its own.
inline constexpr float kAnyHeading = 128;

// Owner codes (`UserID`): 128 a computer jet, -1 the local user's, 0..8 partner k's.
inline constexpr float kComputerJet = 128;
inline constexpr float kLocalUserJet = -1;

// A player slot that drives no jet.
inline constexpr float kNoJet = 128;

// A whole number 0..7: the only values that may index a heading table or the jet sheet.
inline bool IsHeading(float value) { return value >= 0 && value < kHeadings && value == std::floor(value); }

inline int HeadingIndex(float heading) { return static_cast<int>(heading); }

}  // namespace vorlan
