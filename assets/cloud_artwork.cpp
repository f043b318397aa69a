// Explosion clouds: soft puffs stirred by value noise, lit from the upper left, with a hot
// core, coloured from a ramp. Drawn per pixel with a hard edge.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "assets/artwork.h"
#include "assets/image_tools.h"
#include "assets/random_stream.h"

namespace vorlan::artwork {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// One colour of a ramp at position `at` in 0..1; stops must rise strictly in `at`, since
// RampColour divides by the gap between neighbours.
struct RampStop {
    double at;
    int r, g, b;
};
using Ramp = std::array<RampStop, 6>;

constexpr Ramp kFire{{{0.0, 84, 12, 4},
                      {0.25, 170, 40, 6},
                      {0.48, 238, 104, 12},
                      {0.7, 255, 176, 36},
                      {0.88, 255, 232, 120},
                      {1.0, 255, 255, 222}}};
constexpr Ramp kBlue{{{0.0, 8, 14, 70},
                      {0.25, 20, 48, 170},
                      {0.48, 40, 104, 240},
                      {0.7, 90, 170, 255},
                      {0.88, 170, 224, 255},
                      {1.0, 240, 252, 255}}};

// Clamps t, walks from index 1 to the first stop whose `at` is not below t (or to the last stop),
// and mixes linearly from the stop before it. For kFire at t = 0.6 the walk stops at 0.7, so f =
// 0.12 / 0.22 ≈ 0.545 and red = 238 + 17 × 0.545 ≈ 247.
QRgb RampColour(const Ramp& ramp, double t) {
    t = std::clamp(t, 0.0, 1.0);
    size_t upper = 1;
    while (upper + 1 < ramp.size() && ramp[upper].at < t) ++upper;
    const RampStop& a = ramp[upper - 1];
    const RampStop& b = ramp[upper];
    const double f = (t - a.at) / (b.at - a.at);
    auto mix = [f](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * f)); };
    return qRgba(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255);
}

struct Puff {
    double x, y, radius;
};

std::vector<Puff> ScatterPuffs(QSize size, uint64_t seed) {
    RandomStream random(seed);
    const double w = size.width(), h = size.height(), unit = std::min(w, h);
    // A central puff of 0.3 of the shorter side comes first. Eight more sit around it, each at a
    // jittered eighth of a turn and 0.2 to 0.27 of the width and height out, so a wide image gets
    // an elliptical cloud.
    std::vector<Puff> puffs{{w / 2, h / 2, unit * 0.3}};
    constexpr int kRing = 8;
    for (int i = 0; i < kRing; ++i) {
        const double angle = kFullTurn * (i + random.uniform(-0.3, 0.3)) / kRing;
        const double reach = random.uniform(0.2, 0.27);
        puffs.push_back({w / 2 + std::cos(angle) * reach * w, h / 2 + std::sin(angle) * reach * h,
                         unit * random.uniform(0.15, 0.21)});
    }
    return puffs;
}

// The cloud as a heap of round puffs whose outlines noise has stirred. It is inside where
// the heap stands above zero.
class Heap {
public:
    Heap(QSize size, uint64_t seed) : puffs_(ScatterPuffs(size, seed)), noise_(seed * 7 + 1) {}

    // The point is first shifted by noise, which roughens the outline, and the puffs' 1 − d² (d in
    // puff radii) are then joined by a soft maximum. One puff alone gives 1 at its centre and 0 on
    // its circle; where two puffs both give 0, the result is 0.07 × ln 2 ≈ 0.05, so overlaps bulge
    // slightly instead of creasing.
    double at(double x, double y) const {
        const double wx = x + 3.2 * noise_.fractal(x * 0.13, y * 0.13, 3);
        const double wy = y + 3.2 * noise_.fractal(x * 0.13 + 41, y * 0.13 + 13, 3);
        constexpr double kSoftness = 0.07;
        double sum = 0;
        for (const Puff& puff : puffs_) {
            const double dx = (wx - puff.x) / puff.radius, dy = (wy - puff.y) / puff.radius;
            sum += std::exp((1 - dx * dx - dy * dy) / kSoftness);
        }
        return kSoftness * std::log(sum);
    }

    double grain(double x, double y) const { return noise_.fractal(x * 0.5 + 17, y * 0.5 + 5, 2); }

private:
    std::vector<Puff> puffs_;
    ValueNoise noise_;
};

// The heap's height at every pixel centre, with a border of one pixel for the slopes.
class HeightMap {
public:
    // Holds (width + 2) × (height + 2) heights so that light() can read the neighbours of edge
    // pixels; for a 4 × 3 image width_ is 6 and pixel (−1, −1) is at index 0.
    HeightMap(const Heap& heap, QSize size) : width_(size.width() + 2), heights_(width_ * (size.height() + 2)) {
        for (int y = -1; y <= size.height(); ++y)
            for (int x = -1; x <= size.width(); ++x) heights_[index(x, y)] = heap.at(x + 0.5, y + 0.5);
    }

    double at(int x, int y) const { return heights_[index(x, y)]; }

    // Light from the upper left on the heap's surface, 0..1.
    double light(int x, int y) const {
        constexpr double kSteepness = 2.5;
        const double gx = (at(x + 1, y) - at(x - 1, y)) * kSteepness;
        const double gy = (at(x, y + 1) - at(x, y - 1)) * kSteepness;
        // This is the Lambert term of the surface normal (−gx, −gy, 1) against a light from the
        // upper left and above; a flat top gives 0.58.
        const double lit = (gx * 0.55 + gy * 0.6 + 0.58) / std::sqrt(gx * gx + gy * gy + 1);
        return std::clamp(lit, 0.0, 1.0);
    }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y + 1) * width_ + (x + 1); }

    size_t width_;
    std::vector<double> heights_;
};

QImage DrawCloud(QSize size, uint64_t seed, const Ramp& ramp) {
    const Heap heap(size, seed);
    const HeightMap heights(heap, size);
    const double cx = size.width() / 2.0, cy = size.height() / 2.0;
    QImage image = TransparentImage(size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double height = heights.at(x, y);
            // Pixels outside the heap stay transparent and every other pixel is opaque, which
            // gives the hard edge.
            if (height <= 0) continue;
            const double px = x + 0.5, py = y + 0.5;
            // 1 at the centre, falling to 0 on the ellipse that touches the image's edges.
            const double core = std::max(0.0, 1 - std::hypot((px - cx) / cx, (py - cy) / cy));
            // At the centre, where the top is flat and the grain is 0, heat is 0.66 + 0.4 × 0.58 +
            // 0.12 − 0.16 ≈ 0.85, between the ramp's 0.7 and 0.88 stops.
            const double heat = 0.66 * core + 0.4 * heights.light(x, y) + 0.4 * std::min(height, 0.3) +
                                0.12 * heap.grain(px, py) - 0.16;
            image.setPixel(x, y, RampColour(ramp, heat));
        }
    }
    return image;
}

}  // namespace

// Adding the width gives each size its own cloud.
QImage DrawFireCloud(QSize size) { return DrawCloud(size, 0xF12Eull + size.width(), kFire); }

QImage DrawBlueCloud(QSize size) { return DrawCloud(size, 0xB1E5ull + size.width(), kBlue); }

}  // namespace vorlan::artwork
