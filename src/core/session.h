// The program-wide state the shell owns for a whole run, beside the settings.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/settings.h"

namespace vorlan {

// The values of `RunMode`.
inline constexpr float kNoMode = 0;
inline constexpr float kSaverMode = 1;
inline constexpr float kPreviewMode = 2;  // also the settings dialog
inline constexpr float kPasswordMode = 3;
inline constexpr float kPlayMode = 4;

struct ScreenRectangle {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One jet's counters, as the report lists them.
struct JetTally {
    int16_t Killed = 0;
    int16_t Hit = 0;
    int16_t CHit = 0;
};

struct Session {
    float RunMode = kNoMode;
    std::chrono::system_clock::time_point StartTime;

    int16_t ScreenW = 0;
    int16_t ScreenH = 0;
    ScreenRectangle ScreenRect;

    // Per-player statistics of this run, by owner code.
    ByOwner<int16_t> UserKills;
    ByOwner<int16_t> UserDeaths;
    ByOwner<int16_t> UserCKills;
};

}  // namespace vorlan
