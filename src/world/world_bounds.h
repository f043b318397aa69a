// The flight world wraps 200 pixels beyond every edge of the screen.
#pragma once

#include <cstdint>

namespace vorlan {

struct WorldBounds {
    int16_t WrapMaxX = 0;    // a jet beyond it is carried back by WrapWidth
    int16_t WrapMaxY = 0;    // likewise down, by WrapHeight
    int16_t WrapWidth = 0;   // horizontal distance of a wrap
    int16_t WrapHeight = 0;  // vertical distance of a wrap

    bool operator==(const WorldBounds&) const = default;
};

// The bounds for a screen of the given size, with 16-bit sums. The preview takes
// them while its screen size is still 0 x 0: a world from -200 to 200.
WorldBounds WorldBoundsFor(int16_t ScreenW, int16_t ScreenH);

}  // namespace vorlan
