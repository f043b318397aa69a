// Where a frame differs from the one before, so that only that much is
// restored, drawn and shown.
#pragma once

#include <vector>

#include "platform/surface.h"

namespace vorlan {

// A rectangle of the frame from (left, top) to (right, bottom), right and bottom excluded.
struct FrameRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    // The w x h rectangle at (x, y); a negative size extends left or up.
    static FrameRect At(int x, int y, int w, int h);
    // The rectangle between two corners given either way round.
    static FrameRect Spanning(int x0, int y0, int x1, int y1);

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    long long area() const { return empty() ? 0 : static_cast<long long>(width()) * height(); }
    // The part that lies on a surface of that size.
    FrameRect ClippedTo(int surfaceW, int surfaceH) const;

    bool operator==(const FrameRect&) const = default;
};

// The smallest rectangle that holds both.
FrameRect Bounding(const FrameRect& a, const FrameRect& b);

// The rectangles of a frame, kept few: a rectangle joins another when the box
// around both costs no more pixels than the two apart (a jet's old and new places).
class FrameRects {
public:
    void Add(const FrameRect& rect);
    void Add(const FrameRects& other);
    void Clear() { rects_.clear(); }
    const std::vector<FrameRect>& rects() const { return rects_; }
    long long area() const;

private:
    std::vector<FrameRect> rects_;
};

// What a frame changed: the whole picture, or only the rectangles listed.
struct FrameChange {
    bool whole = true;
    FrameRects rects;
};

// Copies into `to`, at the same places, what `change` says changed in `from`.
void CopyChanged(Surface& to, const Surface& from, const FrameChange& change);

}  // namespace vorlan
