// Every sound of the program is played or stopped through PlayWave.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wave_output.h"

namespace vorlan {

// Plays fileName (empty: stops the sound that plays) with flags plus SND_NODEFAULT. Without an
// output device nothing is asked of the output at all. The output's answer is not looked at.
void PlayWave(WaveOutput& output, const std::string& fileName, uint32_t flags);

}  // namespace vorlan
