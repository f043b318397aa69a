// A picture drawn over its mask in one pass.
#pragma once

#include <vector>

#include "platform/surface.h"

namespace vorlan {

// The same pixels as a SRCAND of the mask at (maskX, maskY) followed by a
// SRCINVERT of the picture at (pictureX, pictureY), both w x h, into the
// target at (x, y); clipped to the target and the sheet.
void MaskedBlit(Surface& target, int x, int y, int w, int h, const Surface& sheet, int pictureX, int pictureY,
                int maskX, int maskY);

// Where in one row of a cell's inked part the blit changes anything: from
// `left` to `right` (excluded), counted from the part's left edge.
struct InkRow {
    int left = 0, right = 0;
    bool operator==(const InkRow&) const = default;
};

// The part of a w x h cell that such a blit can change, as an offset and size
// within the cell: where the mask is not white or the picture not black. Around
// it the blit leaves every pixel as it was. Width 0 when it changes nothing.
struct CellInk {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<InkRow> rows;  // one per row of the part
    bool operator==(const CellInk&) const = default;
};
CellInk InkOf(const Surface& sheet, int pictureX, int pictureY, int maskX, int maskY, int w, int h);

// The blit of a whole cell at (x, y), done row by row over its ink alone: the
// same pixels, for less work.
void MaskedBlitInk(Surface& target, int x, int y, const CellInk& ink, const Surface& sheet, int pictureX, int pictureY,
                   int maskX, int maskY);

}  // namespace vorlan
