// Wave files: reading a RIFF wave file's samples, and a cache that reads and
// checks each file once, again only when it has changed.
#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

namespace vorlan {

// The samples of a wave file and how to read them.
struct WaveData {
    QAudioFormat format;
    QByteArray samples;  // whole frames only
};

// Reads a RIFF wave file's bytes: PCM of 8, 16, 24 or 32 bits, or 32-bit float, also in the
// extensible header. 24-bit samples come back widened to 32 bits. Nothing when the bytes are
// not such a file or hold no frame.
std::optional<WaveData> ReadWave(const QByteArray& bytes);

// Tells a file from what it was before: a file rewritten or replaced differs in its size or
// its modification time.
struct FileIdentity {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool operator==(const FileIdentity&) const = default;
};

// Nothing when the file cannot be looked at.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// The wave files asked for, each read and checked once: the sound the frame tick asks for at
// every tick costs a look at the file's identity, not a read, also when it cannot be played.
class WaveFiles {
public:
    // The samples of the file; nothing when it is no wave file that ReadWave takes, is
    // larger than kMostBytes, or cannot be read. What a file gave is remembered while its
    // identity stays the same.
    std::optional<WaveData> read(const std::filesystem::path& file);

    // The program asks for three names; any more replace what was known.
    static constexpr size_t kMostFiles = 8;
    // A sound is held whole while it plays: a larger file is refused unread, with one line
    // on the log. The program's own sounds take a few hundred kilobytes; this is minutes.
    static constexpr std::uintmax_t kMostBytes = 32u << 20;

private:
    struct Known {
        FileIdentity identity;
        std::optional<WaveData> wave;
    };
    std::map<std::filesystem::path, Known> known_;
};

}  // namespace vorlan
