// Synthesises the saver's three sounds as 16-bit mono PCM wave files:
//   make_sounds <folder>   writes Planes.Wav, Thunder.Wav and Explode.Wav there.
// Everything is shaped noise and a few tones, from a fixed seed, so every build makes the
// same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/random_stream.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double Time(size_t sample) { return static_cast<double>(sample) / kRate; }

// The same numbers with every compiler, as the pictures use.
using Random = vorlan::artwork::RandomStream;

Signal WhiteNoise(int length, uint64_t seed) {
    Random random(seed);
    Signal noise(length);
    for (double& sample : noise) sample = random.uniform() * 2 - 1;
    return noise;
}

// A second-order filter after the well-known audio cookbook formulas.
class Biquad {
public:
    static Biquad LowPass(double hz, double q) { return Make(hz, q, Kind::Low); }
    static Biquad HighPass(double hz, double q) { return Make(hz, q, Kind::High); }
    static Biquad BandPass(double hz, double q) { return Make(hz, q, Kind::Band); }

    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    enum class Kind { Low, High, Band };

    static Biquad Make(double hz, double q, Kind kind) {
        const double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        Biquad f;
        const double a0 = 1 + alpha;
        switch (kind) {
            case Kind::Low: f.b0_ = (1 - c) / 2, f.b1_ = 1 - c, f.b2_ = (1 - c) / 2; break;
            case Kind::High: f.b0_ = (1 + c) / 2, f.b1_ = -(1 + c), f.b2_ = (1 + c) / 2; break;
            case Kind::Band: f.b0_ = alpha, f.b1_ = 0, f.b2_ = -alpha; break;
        }
        f.b0_ /= a0, f.b1_ /= a0, f.b2_ /= a0;
        f.a1_ = -2 * c / a0, f.a2_ = (1 - alpha) / a0;
        return f;
    }

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

Signal Filtered(const Signal& input, Biquad filter) {
    Signal output(input.size());
    for (size_t i = 0; i < input.size(); ++i) output[i] = filter(input[i]);
    return output;
}

// Filters a loop as if it had been playing for ever: one pass to settle the filter, and
// the second pass is kept, so the end flows into the start.
Signal FilteredLoop(const Signal& input, Biquad filter) {
    for (double sample : input) filter(sample);
    return Filtered(input, filter);
}

Signal Scaled(Signal signal, double gain) {
    for (double& sample : signal) sample *= gain;
    return signal;
}

void Add(Signal& to, const Signal& from, double gain = 1) {
    for (size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] += from[i] * gain;
}

double Peak(const Signal& signal) {
    double peak = 0;
    for (double sample : signal) peak = std::max(peak, std::abs(sample));
    return peak;
}

Signal Normalised(Signal signal, double peak) { return Scaled(signal, peak / Peak(signal)); }

// Sets the level over time: f(t) in seconds.
template <typename Envelope>
Signal Shaped(Signal signal, Envelope envelope) {
    for (size_t i = 0; i < signal.size(); ++i) signal[i] *= envelope(Time(i));
    return signal;
}

double Decay(double t, double start, double seconds) { return t < start ? 0 : std::exp(-(t - start) / seconds); }

// A short rise, so that nothing starts with a step.
double Attack(double t, double start, double seconds) { return std::clamp((t - start) / seconds, 0.0, 1.0); }

double FadeOut(double t, double end, double seconds) { return std::clamp((end - t) / seconds, 0.0, 1.0); }

// A slow random level, 0..1, for rumble that rolls.
Signal Rolling(int length, double hz, uint64_t seed) {
    Signal level = Filtered(Filtered(WhiteNoise(length, seed), Biquad::LowPass(hz, 0.7)), Biquad::LowPass(hz, 0.7));
    level = Normalised(level, 1);
    for (double& sample : level) sample = 0.5 + 0.5 * sample;
    return level;
}

// --- The jet engines: a loop of exactly four seconds. Every tone makes a whole number of
// cycles in it and the noise is filtered round the loop, so it repeats without a click.
constexpr double kLoopSeconds = 4;

Signal Tone(int length, double hz, double phase = 0) {
    Signal tone(length);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = std::sin(2 * kPi * hz * Time(i) + phase);
    return tone;
}

Signal JetDrone() {
    const int length = Samples(kLoopSeconds);
    const Signal noise = WhiteNoise(length, 11);
    Signal roar = FilteredLoop(FilteredLoop(noise, Biquad::LowPass(260, 0.7)), Biquad::LowPass(260, 0.7));
    roar = Normalised(roar, 1);
    Signal rush = Normalised(FilteredLoop(noise, Biquad::BandPass(900, 0.6)), 1);
    Signal hiss = Normalised(FilteredLoop(noise, Biquad::HighPass(4200, 0.7)), 1);
    // The engine note breathes slowly: 0.25 and 0.75 Hz fit the loop exactly.
    const Signal breath = Tone(length, 0.25), swell = Tone(length, 0.75, 1.0);
    Signal drone(length);
    for (int i = 0; i < length; ++i) {
        const double level = 1 + 0.12 * breath[i] + 0.06 * swell[i];
        drone[i] = level * (0.9 * roar[i] + 0.32 * rush[i]) + 0.06 * hiss[i];
    }
    // The turbine whine, two close tones that beat a little (multiples of 0.25 Hz).
    Add(drone, Tone(length, 620.0), 0.035);
    Add(drone, Tone(length, 621.5, 0.7), 0.03);
    Add(drone, Tone(length, 1860.0, 0.3), 0.018);
    Add(drone, Tone(length, 1863.25, 1.9), 0.014);
    return Normalised(FilteredLoop(drone, Biquad::HighPass(30, 0.7)), 0.7);
}

// --- Thunder: a sharp crack and its echoes, then a low rumble that rolls away.
Signal Thunder() {
    const int length = Samples(3.6);
    Signal crack = Filtered(WhiteNoise(length, 21), Biquad::HighPass(1400, 0.7));
    crack = Shaped(crack, [](double t) {
        return Attack(t, 0, 0.002) * (Decay(t, 0, 0.03) + 0.55 * Decay(t, 0.045, 0.025) + 0.4 * Decay(t, 0.11, 0.04) +
                                      0.25 * Decay(t, 0.19, 0.06));
    });
    Signal tear = Filtered(WhiteNoise(length, 22), Biquad::BandPass(520, 0.8));
    tear = Shaped(tear, [](double t) { return Attack(t, 0.005, 0.01) * Decay(t, 0.01, 0.22); });
    // The rumble reaches up to a few hundred hertz, so small speakers play it too.
    const Signal noise = WhiteNoise(length, 23);
    Signal rumble = Normalised(Filtered(Filtered(noise, Biquad::LowPass(220, 0.7)), Biquad::LowPass(220, 0.7)), 1);
    Add(rumble, Normalised(Filtered(Filtered(noise, Biquad::BandPass(420, 0.6)), Biquad::LowPass(700, 0.7)), 1), 0.35);
    const Signal roll = Rolling(length, 2.5, 24);
    for (int i = 0; i < length; ++i) {
        const double t = Time(i);
        const double level = Attack(t, 0.03, 0.25) * (0.25 + Decay(t, 0.3, 1.1)) * FadeOut(t, 3.6, 1.2);
        rumble[i] *= level * (0.35 + 0.65 * roll[i]);
    }
    Signal thunder = Normalised(rumble, 1);
    Add(thunder, Normalised(crack, 1), 0.75);
    Add(thunder, Normalised(tear, 1), 0.35);
    return Normalised(Filtered(thunder, Biquad::HighPass(25, 0.7)), 0.89);
}

// --- An explosion: a bang with a falling thump, debris, and a rumble that dies away.
Signal Explosion() {
    const int length = Samples(2.0);
    Signal bang = Filtered(WhiteNoise(length, 31), Biquad::LowPass(3500, 0.7));
    bang = Shaped(bang, [](double t) { return Attack(t, 0, 0.0008) * Decay(t, 0, 0.045); });
    Signal thump(length);
    double phase = 0;
    for (int i = 0; i < length; ++i) {
        const double t = Time(i);
        phase += 2 * kPi * (38 + 80 * std::exp(-t / 0.09)) / kRate;
        thump[i] = std::sin(phase) * Attack(t, 0, 0.002) * Decay(t, 0, 0.2);
    }
    Signal debris = WhiteNoise(length, 32);
    Random sparks(33);
    for (int i = 0; i < length; ++i) debris[i] *= sparks.uniform() < 0.004 ? 1 : 0.04;
    debris = Shaped(Filtered(debris, Biquad::BandPass(2200, 1.2)),
                    [](double t) { return Attack(t, 0.02, 0.02) * Decay(t, 0.03, 0.35); });
    Signal rumble = Filtered(Filtered(WhiteNoise(length, 34), Biquad::LowPass(300, 0.7)), Biquad::LowPass(300, 0.7));
    rumble = Shaped(Normalised(rumble, 1), [](double t) { return Attack(t, 0, 0.03) * Decay(t, 0.05, 0.5); });
    Signal explosion(length);
    Add(explosion, Normalised(bang, 1), 0.8);
    Add(explosion, thump, 0.9);
    Add(explosion, Normalised(debris, 1), 0.25);
    Add(explosion, Normalised(rumble, 1), 0.7);
    // A soft knee gives the bang its weight without clipping.
    for (double& sample : explosion) sample = std::tanh(1.6 * sample);
    explosion = Shaped(explosion, [](double t) { return FadeOut(t, 2.0, 0.4); });
    return Normalised(Filtered(explosion, Biquad::HighPass(25, 0.7)), 0.89);
}

// --- The file: RIFF, a PCM format chunk, the samples.
void PutWord(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWave(const std::filesystem::path& path, const Signal& signal) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<uint32_t>(signal.size() * 2);
    out.write("RIFF", 4);
    PutWord(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutWord(out, 16, 4);        // format chunk size
    PutWord(out, 1, 2);         // PCM
    PutWord(out, 1, 2);         // mono
    PutWord(out, kRate, 4);
    PutWord(out, kRate * 2, 4); // bytes per second
    PutWord(out, 2, 2);         // bytes per frame
    PutWord(out, 16, 2);        // bits per sample
    out.write("data", 4);
    PutWord(out, dataBytes, 4);
    for (double sample : signal) {
        const long value = std::lround(std::clamp(sample, -1.0, 1.0) * 32767);
        PutWord(out, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF, 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const bool written = WriteWave(folder / "Planes.Wav", JetDrone()) && WriteWave(folder / "Thunder.Wav", Thunder()) &&
                         WriteWave(folder / "Explode.Wav", Explosion());
    if (!written) std::fprintf(stderr, "%s: cannot write the sounds into %s\n", argv[0], folder.c_str());
    return written ? 0 : 1;
}
