// The sounds made at build time: plain PCM wave files the platform's player takes, a few
// seconds long, loud enough and never clipped; the jet drone loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorlan {
namespace {

// Holds the fmt fields and the data chunk as signed 16-bit samples; zero fields and no samples
// mean the file could not be read.
struct Wave {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads `size` bytes at `at` as a little-endian number, last byte first: bytes 0x01 0x02 with size
// 2 give 0x0201, 513. bytes.at throws when the range runs past the end.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
    return value;
}

// Walks the chunks of a RIFF WAVE file; a file it cannot read gives no samples.
Wave ReadWave(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Wave wave;
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return wave;
    // Each chunk is an eight-byte header, id then size, followed by its body padded to an even
    // length; the walk stops when fewer than eight bytes remain.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        const uint32_t size = Word(bytes, at + 4, 4);
        if (id == "fmt ") {
            wave.format = Word(bytes, at + 8, 2), wave.channels = Word(bytes, at + 10, 2);
            // Offsets count from the chunk id: format code at 8, channels at 10, sample rate at
            // 12, bits per sample at 22.
            wave.rate = Word(bytes, at + 12, 4), wave.bits = Word(bytes, at + 22, 2);
        } else if (id == "data") {
            // Takes byte pairs only while both bytes lie inside the chunk and the file, so a
            // truncated data chunk yields just the samples present.
            for (size_t i = 0; i + 1 < size && at + 9 + i < bytes.size(); i += 2)
                wave.samples.push_back(static_cast<int16_t>(Word(bytes, at + 8 + i, 2)));
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

std::filesystem::path BinaryFolder() {
    return VORLAN_BINARY_DIR;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    // Widened to int before abs, so -32768 gives 32768 rather than overflowing.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The step between neighbouring samples that 99 in 100 steps stay under.
int TypicalLargeStep(const std::vector<int16_t>& samples) {
    std::vector<int> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    // nth_element puts the 99th-percentile step at that index without a full sort: with 1000 steps
    // it is index 990. An empty step list would index nothing, which is why the caller asserts
    // more than two samples.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    return steps[steps.size() * 99 / 100];
}

TEST(WaveFilesTest, SoundsArePlainPcmAFewSecondsLongAndNotClipped) {
    for (const char* name : {"Planes.Wav", "Thunder.Wav", "Explode.Wav"}) {
        const Wave wave = ReadWave(BinaryFolder() / name);
        ASSERT_FALSE(wave.samples.empty()) << name;
        EXPECT_EQ(wave.format, 1) << name;
        EXPECT_EQ(wave.channels, 1) << name;
        EXPECT_TRUE(wave.rate == 22050 || wave.rate == 44100) << name;
        EXPECT_EQ(wave.bits, 16) << name;
        const double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
        EXPECT_GE(seconds, 1.0) << name;
        EXPECT_LE(seconds, 5.0) << name;
        // Peaks must fall between 16000 and 32000, under the 32767 ceiling of 16-bit samples.
        EXPECT_LT(Peak(wave.samples), 32000) << name << " is clipped";
        EXPECT_GT(Peak(wave.samples), 16000) << name << " is too quiet";
    }
}

TEST(WaveFilesTest, OneShotSoundsStartAndEndInSilence) {
    for (const char* name : {"Thunder.Wav", "Explode.Wav"}) {
        const Wave wave = ReadWave(BinaryFolder() / name);
        ASSERT_FALSE(wave.samples.empty()) << name;
        EXPECT_LT(std::abs(wave.samples.front()), 100) << name;
        EXPECT_LT(std::abs(wave.samples.back()), 100) << name;
    }
}

TEST(WaveFilesTest, JetDroneLoopsWithoutAClick) {
    const Wave wave = ReadWave(BinaryFolder() / "Planes.Wav");
    ASSERT_GT(wave.samples.size(), 2u);
    // The seam is the jump from the last sample back to the first when the drone loops; it passes
    // when no larger than the file's 99th-percentile step.
    const int seam = std::abs(wave.samples.front() - wave.samples.back());
    EXPECT_LE(seam, TypicalLargeStep(wave.samples));
}

}  // namespace
}  // namespace vorlan
