// A picture drawn over its mask in one pass.
#pragma once

#include "platform/surface.h"

namespace vorlan {

// The same pixels as a SRCAND of the mask at (maskX, maskY) followed by a
// SRCINVERT of the picture at (pictureX, pictureY), both w x h, into the
// target at (x, y); clipped to the target and the sheet.
void MaskedBlit(Surface& target, int x, int y, int w, int h, const Surface& sheet, int pictureX, int pictureY,
                int maskX, int maskY);

}  // namespace vorlan
