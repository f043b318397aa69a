// A wave file, whatever its bytes: reading it ends without reading past them,
// and a file taken is one an output can play: a known sample format, at least
// one channel, a rate, and samples of whole frames taken from the file.
#include <QByteArray>

#include "fuzz_check.h"
#include "platform/wave_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlan;
    using namespace vorlan::fuzz;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<WaveData> wave = ReadWave(bytes);
    if (!wave) return 0;
    const QAudioFormat& format = wave->format;
    const QAudioFormat::SampleFormat sample = format.sampleFormat();
    Require(sample == QAudioFormat::UInt8 || sample == QAudioFormat::Int16 || sample == QAudioFormat::Int32 ||
                sample == QAudioFormat::Float,
            "the samples are of a known format");
    Require(format.isValid() && format.channelCount() >= 1 && format.sampleRate() >= 1, "channels and a rate");
    Require(format.bytesPerFrame() >= 1, "a frame has bytes");
    Require(!wave->samples.isEmpty() && wave->samples.size() % format.bytesPerFrame() == 0, "whole frames, one at least");
    Require(wave->samples.size() <= bytes.size() / 3 * 4, "no more samples than the file holds");
    // Only 24-bit samples, which come back as 32-bit ones, are widened on their way.
    if (sample != QAudioFormat::Int32) Require(bytes.contains(wave->samples), "samples come from the file");
    return 0;
}
