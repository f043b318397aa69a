#include "platform/wave_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>

#include "platform/failure_log.h"

namespace vorlan {

namespace {

constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatFloat = 0x0003;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr qsizetype kExtensibleFormatSize = 40;

uint16_t U16(const QByteArray& bytes, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint32_t U32(const QByteArray& bytes, qsizetype at) {
    return U16(bytes, at) | static_cast<uint32_t>(U16(bytes, at + 2)) << 16;
}

// A chunk's body, clipped to the bytes there are.
struct Chunk {
    qsizetype offset = 0;
    qsizetype size = 0;
};

std::optional<Chunk> FindChunk(const QByteArray& bytes, const char (&id)[5]) {
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const qsizetype size = U32(bytes, at + 4);
        if (std::memcmp(bytes.constData() + at, id, 4) == 0)
            return Chunk{at + 8, std::min(size, bytes.size() - (at + 8))};
        at += 8 + size + (size & 1);  // bodies are padded to an even length
    }
    return std::nullopt;
}

bool IsWave(const QByteArray& bytes) {
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

// The format tag, looking through the extensible header to the tag it carries.
uint16_t FormatTag(const QByteArray& bytes, const Chunk& fmt) {
    const uint16_t tag = U16(bytes, fmt.offset);
    if (tag != kFormatExtensible || fmt.size < kExtensibleFormatSize) return tag;
    return U16(bytes, fmt.offset + 24);
}

std::optional<QAudioFormat::SampleFormat> SampleFormatOf(uint16_t tag, uint16_t bits) {
    if (tag == kFormatFloat && bits == 32) return QAudioFormat::Float;
    if (tag != kFormatPcm) return std::nullopt;
    switch (bits) {
    case 8: return QAudioFormat::UInt8;
    case 16: return QAudioFormat::Int16;
    case 24:  // widened, see Widen24
    case 32: return QAudioFormat::Int32;
    default: return std::nullopt;
    }
}

std::optional<QAudioFormat> FormatOf(const QByteArray& bytes, const Chunk& fmt) {
    if (fmt.size < 16) return std::nullopt;
    const uint16_t channels = U16(bytes, fmt.offset + 2);
    const uint32_t rate = U32(bytes, fmt.offset + 4);
    const uint16_t blockAlign = U16(bytes, fmt.offset + 12);
    const uint16_t bits = U16(bytes, fmt.offset + 14);
    const auto sampleFormat = SampleFormatOf(FormatTag(bytes, fmt), bits);
    if (!sampleFormat || channels == 0 || rate == 0 || rate > static_cast<uint32_t>(std::numeric_limits<int>::max()) ||
        blockAlign != channels * bits / 8)
        return std::nullopt;
    QAudioFormat format;
    format.setSampleFormat(*sampleFormat);
    format.setChannelCount(channels);
    format.setSampleRate(static_cast<int>(rate));
    return format;
}

// 24-bit samples as the upper three bytes of 32-bit ones, which the outputs all take.
QByteArray Widen24(const QByteArray& samples) {
    QByteArray wide(samples.size() / 3 * 4, '\0');
    for (qsizetype from = 0, to = 0; from + 3 <= samples.size(); from += 3, to += 4)
        std::memcpy(wide.data() + to + 1, samples.constData() + from, 3);
    return wide;
}

// The whole file, or as much as there is; a file that does not start as a wave file is not
// read further.
QByteArray ReadWaveBytes(const std::filesystem::path& path, std::uintmax_t size) {
    std::ifstream in(path, std::ios::binary);
    constexpr qsizetype kHeader = 12;
    QByteArray bytes(kHeader, '\0');
    in.read(bytes.data(), kHeader);
    bytes.resize(static_cast<qsizetype>(in.gcount()));
    if (!IsWave(bytes)) return bytes;
    bytes.resize(static_cast<qsizetype>(std::max<std::uintmax_t>(size, kHeader)));
    in.read(bytes.data() + kHeader, bytes.size() - kHeader);
    bytes.resize(kHeader + static_cast<qsizetype>(in.gcount()));
    return bytes;
}

// A file past the limit is refused before a byte of it is read.
std::optional<WaveData> ReadWaveFile(const std::filesystem::path& path, std::uintmax_t size) {
    if (size > WaveFiles::kMostBytes) {
        const std::string what = "Reading the sound file " + path.string();
        const std::string why = std::to_string(size) + " bytes, more than the " +
                                std::to_string(WaveFiles::kMostBytes) + " a sound may have";
        LogFailure(what.c_str(), why.c_str());
        return std::nullopt;
    }
    return ReadWave(ReadWaveBytes(path, size));
}

}  // namespace

std::optional<WaveData> ReadWave(const QByteArray& bytes) {
    if (!IsWave(bytes)) return std::nullopt;
    const auto fmt = FindChunk(bytes, "fmt ");
    const auto data = FindChunk(bytes, "data");
    if (!fmt || !data) return std::nullopt;
    const auto format = FormatOf(bytes, *fmt);
    if (!format) return std::nullopt;
    const qsizetype blockAlign = U16(bytes, fmt->offset + 12);
    const qsizetype size = data->size / blockAlign * blockAlign;
    if (size == 0) return std::nullopt;
    QByteArray samples = bytes.mid(data->offset, size);
    if (U16(bytes, fmt->offset + 14) == 24) samples = Widen24(samples);
    return WaveData{*format, std::move(samples)};
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
    std::error_code error;
    FileIdentity identity;
    identity.size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    identity.modified = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return identity;
}

std::optional<WaveData> WaveFiles::read(const std::filesystem::path& file) {
    const std::optional<FileIdentity> identity = IdentityOf(file);
    if (!identity) return std::nullopt;
    const auto known = known_.find(file);
    if (known != known_.end() && known->second.identity == *identity) return known->second.wave;
    if (known == known_.end() && known_.size() == kMostFiles) known_.clear();
    // Looked at before the read: a change made while reading shows at the next request. A
    // refusal is remembered too, so it is logged once, not at every tick.
    Known& entry = known_[file];
    entry = {*identity, ReadWaveFile(file, identity->size)};
    return entry.wave;
}

}  // namespace vorlan
