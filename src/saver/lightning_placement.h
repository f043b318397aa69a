// The five places the lightning bolt is drawn through: centred as drawn,
// mirrored three ways, and squeezed into the top-left pixel.
#pragma once

#include <array>
#include <cstdint>

namespace vorlan {

// Placement p: left at index p, top at 5 + p, width at 10 + p, height at 15 + p.
// A negative width or height mirrors the bolt on that axis.
using LightningPlacements = std::array<int16_t, 20>;

// Outside the saver and play modes the bolt is one pixel: a flash without a bolt.
LightningPlacements LightningPlacementFor(int16_t screenW, int16_t screenH, float runMode, int boltWidth,
                                          int boltHeight);

}  // namespace vorlan
