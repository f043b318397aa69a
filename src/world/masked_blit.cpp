/*
 * Draws a sprite cell by AND-ing its mask and then XOR-ing its picture onto a target. When both
 * sources lie on the sheet it writes pixel memory directly; otherwise it falls back on two surface
 * blits. InkOf scans a cell once for the box and the per-row spans that such a blit can change.
 * MaskedBlitInk then draws only those spans, one row at a time, through MaskedBlit.
 */
#include "world/masked_blit.h"

#include <algorithm>

namespace vorlan {

namespace {

bool InsideSheet(const Surface& sheet, int x, int y, int w, int h) {
    return x >= 0 && y >= 0 && x + w <= sheet.width() && y + h <= sheet.height();
}

// Shortens [to, to + length) to [0, size), moving the source start along.
bool ClipToTarget(int& to, int& from1, int& from2, int& length, int size) {
    // With to = -3 and length 10, both source starts move on by 3, length becomes 7 and to becomes
    // 0.
    if (to < 0) from1 -= to, from2 -= to, length += to, to = 0;
    // When to already lies at or past size, length drops to zero or below and the call reports
    // nothing to draw.
    length = std::min(length, size - to);
    return length > 0;
}

}  // namespace

void MaskedBlit(Surface& target, int x, int y, int w, int h, const Surface& sheet, int pictureX, int pictureY,
                int maskX, int maskY) {
    if (!InsideSheet(sheet, pictureX, pictureY, w, h) || !InsideSheet(sheet, maskX, maskY, w, h)) {
        // Partly off the sheet the two steps clip apart; let the surface do each.
        target.bitBlt(x, y, w, h, sheet, maskX, maskY, RasterOp::SRCAND);
        target.bitBlt(x, y, w, h, sheet, pictureX, pictureY, RasterOp::SRCINVERT);
        return;
    }
    if (!ClipToTarget(x, pictureX, maskX, w, target.width()) || !ClipToTarget(y, pictureY, maskY, h, target.height()))
        return;
    const int targetStride = target.width(), sheetStride = sheet.width();
    Pixel* out = target.bits() + static_cast<size_t>(y) * targetStride + x;
    const Pixel* picture = sheet.bits() + static_cast<size_t>(pictureY) * sheetStride + pictureX;
    const Pixel* mask = sheet.bits() + static_cast<size_t>(maskY) * sheetStride + maskX;
    for (int row = 0; row < h; ++row, out += targetStride, picture += sheetStride, mask += sheetStride)
        for (int col = 0; col < w; ++col) out[col] = ((out[col] & mask[col]) ^ picture[col]) | kOpaque;
}

CellInk InkOf(const Surface& sheet, int pictureX, int pictureY, int maskX, int maskY, int w, int h) {
    // Only the low 24 bits are compared, so a mask pixel counts as white when all its colour bits
    // are set, whatever its top byte holds.
    constexpr Pixel kColour = 0x00FFFFFFu;
    const auto inked = [&](int col, int row) {
        return (sheet.pixel(maskX + col, maskY + row) & kColour) != kColour ||
               (sheet.pixel(pictureX + col, pictureY + row) & kColour) != 0;
    };
    CellInk ink;
    // The bounds start inverted so the first inked pixel sets all four; if none is found, right
    // stays -1.
    int left = w, top = h, right = -1, bottom = -1;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            if (!inked(col, row)) continue;
            left = std::min(left, col), right = std::max(right, col);
            top = std::min(top, row), bottom = std::max(bottom, row);
        }
    if (right < 0) return ink;
    ink = {left, top, right - left + 1, bottom - top + 1, {}};
    for (int row = top; row <= bottom; ++row) {
        // The span starts as left = ink.w and right = 0, so the first inked column sets both.
        InkRow span{ink.w, 0};
        for (int col = left; col <= right; ++col)
            if (inked(col, row)) span.left = std::min(span.left, col - left), span.right = col - left + 1;
        // A row with no ink keeps the span {0, 0}, and MaskedBlitInk then draws a width of zero
        // there.
        if (span.right == 0) span.left = 0;  // nothing in this row
        ink.rows.push_back(span);
    }
    return ink;
}

void MaskedBlitInk(Surface& target, int x, int y, const CellInk& ink, const Surface& sheet, int pictureX, int pictureY,
                   int maskX, int maskY) {
    for (int row = 0; row < static_cast<int>(ink.rows.size()); ++row) {
        const InkRow& span = ink.rows[row];
        // The same offset inside the cell moves the target, the picture and the mask alike, so the
        // three stay lined up.
        const int across = ink.x + span.left, down = ink.y + row;
        MaskedBlit(target, x + across, y + down, span.right - span.left, 1, sheet, pictureX + across, pictureY + down,
                   maskX + across, maskY + down);
    }
}

}  // namespace vorlan
