/*
 * Collects the rectangles a frame changed and copies them from one surface to another.
 * FrameRect::At and Spanning put any pair of corners into left-top and right-bottom order, and
 * ClippedTo trims a rectangle to a surface. FrameRects::Add keeps the list short by merging each
 * new rectangle into any kept one whose bounding box costs no more pixels than the two apart.
 * CopyChanged then blits either the whole surface or each kept rectangle at the same coordinates.
 */
#include "world/frame_change.h"

#include <algorithm>

namespace vorlan {

FrameRect FrameRect::At(int x, int y, int w, int h) {
    // The sums are taken in long long so x + w cannot overflow int; At(10, 5, -4, 3) gives right
    // 6, so the result spans 6..10 across and 5..8 down.
    const long long right = static_cast<long long>(x) + w, bottom = static_cast<long long>(y) + h;
    return {static_cast<int>(std::min<long long>(x, right)), static_cast<int>(std::min<long long>(y, bottom)),
            static_cast<int>(std::max<long long>(x, right)), static_cast<int>(std::max<long long>(y, bottom))};
}

FrameRect FrameRect::Spanning(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

FrameRect FrameRect::ClippedTo(int surfaceW, int surfaceH) const {
    const FrameRect clipped{std::max(left, 0), std::max(top, 0), std::min(right, surfaceW), std::min(bottom, surfaceH)};
    // An empty clip comes back as the all-zero rectangle, so every empty result compares equal.
    return clipped.empty() ? FrameRect{} : clipped;
}

FrameRect Bounding(const FrameRect& a, const FrameRect& b) {
    // An empty side is ignored; otherwise a zero rectangle at (0, 0) would stretch the box to the
    // origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

void FrameRects::Add(const FrameRect& rect) {
    if (rect.empty()) return;
    FrameRect joined = rect;
    // A join can make the box reach another rectangle, so look again until none joins.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto at = rects_.begin(); at != rects_.end(); ++at) {
            const FrameRect box = Bounding(*at, joined);
            // Squares (0,0,10,10) and (10,0,20,10) give a box of area 200, not above 100 + 100, so
            // they join; with the second at (20,0,30,10) the box is 300 and both stay.
            if (box.area() > at->area() + joined.area()) continue;
            joined = box;
            // Erasing invalidates the iterator, so the scan breaks and starts over with the grown
            // box.
            rects_.erase(at);
            grew = true;
            break;
        }
    }
    rects_.push_back(joined);
}

void FrameRects::Add(const FrameRects& other) {
    for (const FrameRect& rect : other.rects_) Add(rect);
}

long long FrameRects::area() const {
    long long sum = 0;
    // Kept rectangles can still overlap, and an overlap is counted once for each of them.
    for (const FrameRect& rect : rects_) sum += rect.area();
    return sum;
}

void CopyChanged(Surface& to, const Surface& from, const FrameChange& change) {
    if (change.whole) {
        to.bitBlt(0, 0, from.width(), from.height(), from, 0, 0, RasterOp::SRCCOPY);
        return;
    }
    for (const FrameRect& r : change.rects.rects())
        to.bitBlt(r.left, r.top, r.width(), r.height(), from, r.left, r.top, RasterOp::SRCCOPY);
}

}  // namespace vorlan
