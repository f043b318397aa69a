/*
 * Forwards sounds with SND_NODEFAULT added, only when the output reports devices.
 */
#include "shell/play_wave.h"

namespace vorlan {

void PlayWave(WaveOutput& output, const std::string& fileName, uint32_t flags) {
    if (output.waveOutGetNumDevs() <= 0) return;
    output.sndPlaySoundA(fileName, flags | SND_NODEFAULT);
}

}  // namespace vorlan
