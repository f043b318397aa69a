#include "world/outline.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vorlan {

namespace {

struct Offset {
    int dx = 0, dy = 0;
};

// How far (x, y) lies off the ellipse with radii rx, ry.
double EllipseError(int x, int y, int rx, int ry) {
    return std::abs(static_cast<double>(x) * x / (static_cast<double>(rx) * rx) +
                    static_cast<double>(y) * y / (static_cast<double>(ry) * ry) - 1);
}

// A quarter of the ellipse as an unbroken chain of pixels from (rx, 0) to (0, ry):
// each step goes in, down or both, whichever stays closest to the curve.
std::vector<Offset> QuarterArc(int rx, int ry) {
    std::vector<Offset> arc{{rx, 0}};
    int x = rx, y = 0;
    while (x > 0 || y < ry) {
        Offset best{x, y};
        double bestError = HUGE_VAL;
        for (Offset next : {Offset{x - 1, y + 1}, Offset{x - 1, y}, Offset{x, y + 1}}) {
            if (next.dx < 0 || next.dy > ry) continue;
            const double error = EllipseError(next.dx, next.dy, rx, ry);
            if (error < bestError) best = next, bestError = error;
        }
        x = best.dx, y = best.dy;
        arc.push_back(best);
    }
    return arc;
}

// Walks the outline pixel by pixel, drawing every pixel whose place along the
// path falls in the "on" part of the dot pattern.
class DottedPen {
public:
    DottedPen(Surface& target, Pixel colour) : target_(target), colour_(colour | kOpaque) {}

    void Dot(int x, int y) {
        if (On(along_++) && x >= 0 && y >= 0 && x < target_.width() && y < target_.height()) Put(x, y);
    }

    // `count` pixels from (x, y) on, each a step (stepX, stepY) of -1, 0 or 1
    // from the last; only the part inside the target is visited.
    void Run(int x, int y, int stepX, int stepY, int count) {
        if (count <= 0) return;
        long long first = 0, last = count;
        Limit(x, stepX, target_.width(), first, last);
        Limit(y, stepY, target_.height(), first, last);
        for (long long i = first; i < last; ++i)
            if (On(along_ + i)) Put(static_cast<int>(x + i * stepX), static_cast<int>(y + i * stepY));
        along_ += count;
    }

private:
    static bool On(long long along) { return along % kDotPeriod < kDotOn; }

    // Narrows [first, last) to the i for which start + i * step lies in [0, size).
    static void Limit(int start, int step, int size, long long& first, long long& last) {
        if (step == 0) {
            if (start < 0 || start >= size) last = first;
        } else if (step > 0) {
            first = std::max<long long>(first, -static_cast<long long>(start));
            last = std::min<long long>(last, static_cast<long long>(size) - start);
        } else {
            first = std::max<long long>(first, static_cast<long long>(start) - size + 1);
            last = std::min<long long>(last, static_cast<long long>(start) + 1);
        }
    }

    void Put(int x, int y) { target_.bits()[static_cast<size_t>(y) * target_.width() + x] = colour_; }

    Surface& target_;
    Pixel colour_;
    long long along_ = 0;
};

}  // namespace

void DrawDottedRoundRect(Surface& target, int left, int top, int right, int bottom, int ellipseW, int ellipseH,
                         Pixel colour) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0 || target.empty()) return;

    const int x0 = left, y0 = top, x1 = right - 1, y1 = bottom - 1;
    int rx = std::min(ellipseW, width) / 2, ry = std::min(ellipseH, height) / 2;
    if (rx <= 0 || ry <= 0) rx = ry = 0;
    const std::vector<Offset> arc = QuarterArc(rx, ry);
    const int across = width - 2 * rx - 2, down = height - 2 * ry - 2;

    // Clockwise from the top-left corner's end, so the dots run on unbroken.
    DottedPen pen(target, colour);
    pen.Run(x0 + rx + 1, y0, 1, 0, across);
    for (auto at = arc.rbegin(); at != arc.rend(); ++at) pen.Dot(x1 - rx + at->dx, y0 + ry - at->dy);
    pen.Run(x1, y0 + ry + 1, 0, 1, down);
    for (auto at = arc.begin(); at != arc.end(); ++at) pen.Dot(x1 - rx + at->dx, y1 - ry + at->dy);
    pen.Run(x1 - rx - 1, y1, -1, 0, across);
    for (auto at = arc.rbegin(); at != arc.rend(); ++at) pen.Dot(x0 + rx - at->dx, y1 - ry + at->dy);
    pen.Run(x0, y1 - ry - 1, 0, -1, down);
    for (auto at = arc.begin(); at != arc.end(); ++at) pen.Dot(x0 + rx - at->dx, y0 + ry - at->dy);
}

}  // namespace vorlan
