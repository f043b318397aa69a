/*
 * Blits shot, cloud, mark and tombstone pictures: flying shots and clouds through MaskedBlit with
 * picture and mask from one sheet, marks with a single XOR and tombstones with a single AND into
 * the background.
 */
#include "world/shot_drawing.h"

#include <algorithm>

#include "world/headings.h"
#include "world/masked_blit.h"
#include "world/shot_sheets.h"

namespace vorlan {

void DrawShotPicture(Surface& target, const Surface& sheet, int x, int y, float dir) {
    if (!IsHeading(dir)) return;
    const int column = ShotColumnX(HeadingIndex(dir));
    MaskedBlit(target, x, y, kShotCell, kShotCell, sheet, column, 0, column, kShotMaskY);
}

void DrawCloud(Surface& target, const Surface& sheet, int x, int y, int width, int rows, int maskY) {
    // A 65-row cloud on a sheet 100 tall with its mask from row 66 draws only 34 rows; a sheet
    // with no rows from maskY on draws nothing.
    const int drawn = std::min(rows, sheet.height() - maskY);
    if (drawn <= 0) return;
    MaskedBlit(target, x, y, width, drawn, sheet, 0, 0, 0, maskY);
}

void DrawImpactMark(Surface& background, const Surface& mark, int x, int y, int width, int height) {
    background.bitBlt(x, y, width, height, mark, 0, 0, RasterOp::SRCINVERT);
}

FrameRect TombstoneRect(const Surface& rip, int jetX, int jetY) {
    return FrameRect::At(jetX + kTombstoneInset, jetY + kTombstoneInset, rip.width(), rip.height());
}

void DrawTombstone(Surface& background, const Surface& rip, int jetX, int jetY) {
    const FrameRect place = TombstoneRect(rip, jetX, jetY);
    background.bitBlt(place.left, place.top, place.width(), place.height(), rip, 0, 0, RasterOp::SRCAND);
}

}  // namespace vorlan
