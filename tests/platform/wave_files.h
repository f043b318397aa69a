// Wave files made by the tests: a header for any layout, and short sine tones.
#pragma once

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include "support/temp_dir.h"

namespace vorlan::testing {

struct WaveLayout {
    uint16_t tag = 1;  // 1 PCM, 3 float
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    bool extensible = false;  // the tag rides in the extensible header's sub-format
};

inline void PutLittle(QByteArray& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

inline QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray chunk(id, 4);
    PutLittle(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.append(body);
    if (body.size() % 2 != 0) chunk.append('\0');
    return chunk;
}

inline QByteArray FormatBody(const WaveLayout& layout) {
    const uint16_t blockAlign = static_cast<uint16_t>(layout.channels * layout.bits / 8);
    QByteArray body;
    PutLittle(body, layout.extensible ? 0xFFFE : layout.tag, 2);
    PutLittle(body, layout.channels, 2);
    PutLittle(body, layout.rate, 4);
    PutLittle(body, layout.rate * blockAlign, 4);
    PutLittle(body, blockAlign, 2);
    PutLittle(body, layout.bits, 2);
    if (!layout.extensible) return body;
    PutLittle(body, 22, 2);
    PutLittle(body, layout.bits, 2);
    PutLittle(body, 0, 4);
    PutLittle(body, layout.tag, 2);
    body.append(QByteArray::fromHex("000000001000800000aa00389b71"));
    return body;
}

// A whole file: the format chunk, any chunks given before the data, then the samples.
inline QByteArray MakeWave(const WaveLayout& layout, const QByteArray& samples, const QByteArray& before = {}) {
    const QByteArray body = QByteArray("WAVE") + Chunk("fmt ", FormatBody(layout)) + before + Chunk("data", samples);
    return Chunk("RIFF", body);
}

// A quiet 16-bit mono tone.
inline QByteArray SineSamples(double seconds, double frequency = 440.0, uint32_t rate = 22050) {
    QByteArray samples;
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const double value = 6000.0 * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        PutLittle(samples, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF, 2);
    }
    return samples;
}

inline void WriteSine(const std::filesystem::path& path, double seconds, double frequency = 440.0) {
    const QByteArray bytes = MakeWave(WaveLayout{}, SineSamples(seconds, frequency));
    WriteFile(path, bytes.toStdString());
}

}  // namespace vorlan::testing
