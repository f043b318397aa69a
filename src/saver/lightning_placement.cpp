/*
 * Builds the table of five bolt placements, centring the bolt on the screen in saver and play
 * modes.
 */
#include "saver/lightning_placement.h"

#include "core/numbers.h"
#include "core/session.h"

namespace vorlan {

LightningPlacements LightningPlacementFor(int16_t screenW, int16_t screenH, float runMode, int boltWidth,
                                          int boltHeight) {
    int16_t w = 1, h = 1, c = 0, d = 0;
    if (runMode == kSaverMode || runMode == kPlayMode) {
        w = NearestInt16(boltWidth);
        h = NearestInt16(boltHeight);
        // Centres the bolt. A screen 800 wide with a bolt 200 wide gives c = 300, so right = 500.
        c = NearestInt16(Sum16(screenW, -w) / 2.0);
        d = NearestInt16(Sum16(screenH, -h) / 2.0);
    }
    const int16_t minusW = Sum16(0, -w), minusH = Sum16(0, -h);
    const int16_t right = Sum16(c, w), bottom = Sum16(d, h);
    // Placements 1 and 3 start at the right edge with a negative width, and 2 and 3 at the bottom
    // with a negative height. Placement 4 is one pixel at the origin.
    return {
        c, right, c, right, 0,                     // left
        d, d, bottom, bottom, 0,                   // top
        w, minusW, w, minusW, 1,                   // width
        h, h, minusH, minusH, 1,                   // height
    };
}

}  // namespace vorlan
