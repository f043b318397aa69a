// A small random stream of our own, so that procedural pictures come out the same with
// every compiler and standard library.
#pragma once

#include <cmath>
#include <cstdint>

namespace vorlan::artwork {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : state_(seed) {}

    // splitmix64
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }

private:
    uint64_t state_;
};

// Smooth value noise on an integer lattice, about -1..1, the same for the same seed.
class ValueNoise {
public:
    explicit ValueNoise(uint64_t seed) : seed_(seed) {}

    double at(double x, double y) const {
        const double fx = std::floor(x), fy = std::floor(y);
        const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
        const double tx = Smooth(x - fx), ty = Smooth(y - fy);
        const double top = Mix(lattice(ix, iy), lattice(ix + 1, iy), tx);
        const double bottom = Mix(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), tx);
        return Mix(top, bottom, ty);
    }

    // Several octaves, each at twice the frequency and half the weight of the one before.
    double fractal(double x, double y, int octaves) const {
        double sum = 0, weight = 1, total = 0;
        for (int octave = 0; octave < octaves; ++octave) {
            sum += weight * at(x, y);
            total += weight;
            x *= 2.03, y *= 2.03, weight *= 0.5;
        }
        return sum / total;
    }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    static double Mix(double a, double b, double t) { return a + (b - a) * t; }

    double lattice(int64_t x, int64_t y) const {
        RandomStream hash(seed_ ^ (static_cast<uint64_t>(x) * 0x9E3779B1ull) ^
                          (static_cast<uint64_t>(y) * 0x85EBCA77C2B2AE63ull));
        return hash.uniform() * 2 - 1;
    }

    uint64_t seed_;
};

}  // namespace vorlan::artwork
