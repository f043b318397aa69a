// The sound flags of a play request, and the three requests the saver makes.
#pragma once

#include <cstdint>

namespace vorlan {

constexpr uint32_t SND_SYNC = 0x0000;       // return when the sound has ended
constexpr uint32_t SND_ASYNC = 0x0001;      // return at once
constexpr uint32_t SND_NODEFAULT = 0x0002;  // never fall back to a default sound
constexpr uint32_t SND_LOOP = 0x0008;       // repeat until another request stops it
constexpr uint32_t SND_NOSTOP = 0x0010;     // refuse while any sound plays

// The background loop: plays on, repeats, and never cuts another sound short.
constexpr uint32_t kBackgroundLoopFlags = SND_ASYNC | SND_LOOP | SND_NOSTOP;
// Thunder and explosions: once, in the background, cutting whatever plays.
constexpr uint32_t kOnceFlags = SND_ASYNC;
// With an empty name: a synchronous request for no file, so the sound stops.
constexpr uint32_t kStopFlags = SND_NODEFAULT;

}  // namespace vorlan
