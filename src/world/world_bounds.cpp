/*
 * Wrap limits lie 200 pixels past the screen; each wrap spans the screen plus 400.
 */
#include "world/world_bounds.h"

#include "core/numbers.h"

namespace vorlan {

WorldBounds WorldBoundsFor(int16_t ScreenW, int16_t ScreenH) {
    return {Sum16(ScreenW, 200), Sum16(ScreenH, 200), Sum16(ScreenW, 400), Sum16(ScreenH, 400)};
}

}  // namespace vorlan
