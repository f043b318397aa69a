// The rectangles of shots, explosion clouds and the marks they leave.
#pragma once

#include "platform/surface.h"
#include "world/frame_change.h"

namespace vorlan {

// A flying shot of heading `dir` from `sheet` (`Arrow` or `Missile`), its mask
// with AND, then its picture with XOR. A heading that names no cell draws nothing.
void DrawShotPicture(Surface& target, const Surface& sheet, int x, int y, float dir);

// A cloud `width` wide: `rows` picture rows from row 0 of `sheet` over the mask
// rows from `maskY`. Rows the sheet holds no mask for are left out, so the
// drawing never reads beyond the sheet.
void DrawCloud(Surface& target, const Surface& sheet, int x, int y, int width, int rows, int maskY);

// An impact mark (splash or crater) into the background with XOR alone: drawn
// twice at one point, it leaves the background as it was.
void DrawImpactMark(Surface& background, const Surface& mark, int x, int y, int width, int height);

// Where the tombstone of the jet whose cell starts at (jetX, jetY) goes.
FrameRect TombstoneRect(const Surface& rip, int jetX, int jetY);

// The tombstone of the jet whose cell starts at (jetX, jetY), into the
// background with AND alone: its white leaves the background showing.
void DrawTombstone(Surface& background, const Surface& rip, int jetX, int jetY);

}  // namespace vorlan
