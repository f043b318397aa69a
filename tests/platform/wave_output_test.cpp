// Wave files as the output reads them, how names lead to files, and what PlayWave asks of
// the output. Nothing here plays: sounds on a server are in sound_server_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/wave_files.h"
#include "platform/wave_output.h"
#include "shell/play_wave.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;
using testing::Chunk;
using testing::MakeWave;
using testing::WaveLayout;

// A file ReadWave must take, with the format it must report and the sample bytes it must hand
// back.
struct Readable {
    const char* name;
    QByteArray bytes;
    QAudioFormat::SampleFormat sampleFormat;
    int channels;
    int rate;
    QByteArray samples;
};

struct Refused {
    const char* name;
    QByteArray bytes;
};

// Chopping from the end cuts into the data chunk, which MakeWave writes last.
QByteArray Truncated(QByteArray bytes, qsizetype by) {
    bytes.chop(by);
    return bytes;
}

// Overwrites a four-byte chunk id; in a file made with a plain layout the ids lie at 0 (RIFF), 8
// (WAVE), 12 (fmt ) and 36 (data): 12 bytes of RIFF header, 8 of chunk header and 16 of format
// body.
QByteArray Renamed(QByteArray bytes, qsizetype at, const char* id) {
    bytes.replace(at, 4, id);
    return bytes;
}

// Eight bytes: four whole frames of 16-bit mono, the default layout, or two of 16-bit stereo.
const QByteArray kFourBytes = QByteArray::fromHex("0100020003000400");

TEST(ReadWave, ReadsTheLayoutsItKnows) {
    const QByteArray four = kFourBytes;
    const WaveLayout stereo8{.tag = 1, .channels = 2, .rate = 11025, .bits = 8};
    const WaveLayout float32{.tag = 3, .channels = 1, .rate = 48000, .bits = 32};
    const WaveLayout extensible{.tag = 1, .channels = 2, .rate = 44100, .bits = 16, .extensible = true};
    const WaveLayout pcm24{.tag = 1, .channels = 1, .rate = 8000, .bits = 24};
    // The 24-bit case gives two three-byte samples, each widened to four bytes with a zero byte
    // below it. The LIST body is three bytes, so Chunk pads it and the reader must step over the
    // pad. Cutting one byte leaves seven data bytes while the chunk still claims eight, so three
    // whole two-byte frames, six bytes, come back.
    const Readable cases[] = {
        {"16-bit mono", MakeWave(WaveLayout{}, four), QAudioFormat::Int16, 1, 22050, four},
        {"8-bit stereo", MakeWave(stereo8, four), QAudioFormat::UInt8, 2, 11025, four},
        {"32-bit float", MakeWave(float32, four), QAudioFormat::Float, 1, 48000, four},
        {"extensible header", MakeWave(extensible, four), QAudioFormat::Int16, 2, 44100, four},
        {"24-bit widened to 32", MakeWave(pcm24, QByteArray::fromHex("010203040506")), QAudioFormat::Int32, 1, 8000,
         QByteArray::fromHex("0001020300040506")},
        {"odd chunk before the data", MakeWave(WaveLayout{}, four, Chunk("LIST", "abc")), QAudioFormat::Int16, 1, 22050,
         four},
        {"data cut short keeps whole frames", Truncated(MakeWave(WaveLayout{}, four), 1), QAudioFormat::Int16, 1, 22050,
         four.left(6)},
    };
    for (const Readable& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WaveData> wave = ReadWave(c.bytes);
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->format.sampleFormat(), c.sampleFormat);
        EXPECT_EQ(wave->format.channelCount(), c.channels);
        EXPECT_EQ(wave->format.sampleRate(), c.rate);
        EXPECT_EQ(wave->samples, c.samples);
    }
}

TEST(ReadWave, RefusesWhatItCannotPlay) {
    const QByteArray four = kFourBytes;
    const WaveLayout pcm12{.tag = 1, .channels = 1, .rate = 8000, .bits = 12};
    const WaveLayout adpcm{.tag = 2, .channels = 1, .rate = 8000, .bits = 16};
    const WaveLayout noChannels{.tag = 1, .channels = 0, .rate = 8000, .bits = 16};
    QByteArray badAlign = MakeWave(WaveLayout{}, four);
    // Offset 12 + 8 + 12 passes the RIFF header, the format chunk's header, then tag, channels,
    // sample rate and byte rate; the default layout writes 2 there, and 3 no longer matches one
    // channel of 16 bits.
    badAlign[12 + 8 + 12] = 3;  // the format chunk's block align
    // No frame and half a frame have data chunks of 0 and 1 bytes, less than one 2-byte frame; the
    // 12-bit, compressed and no-channel layouts are well formed but must still be turned down.
    const Refused cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", Renamed(MakeWave(WaveLayout{}, four), 0, "RIFX")},
        {"not WAVE", Renamed(MakeWave(WaveLayout{}, four), 8, "AVI ")},
        {"no data chunk", Renamed(MakeWave(WaveLayout{}, four), 36, "junk")},
        {"no fmt chunk", Renamed(MakeWave(WaveLayout{}, four), 12, "junk")},
        {"no frame", MakeWave(WaveLayout{}, QByteArray())},
        {"half a frame", MakeWave(WaveLayout{}, QByteArray("\x01", 1))},
        {"12-bit", MakeWave(pcm12, four)},
        {"compressed", MakeWave(adpcm, four)},
        {"no channels", MakeWave(noChannels, four)},
        {"block align off", badAlign},
        {"text", QByteArray("RIFF, but only in words")},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadWave(c.bytes).has_value());
    }
}

TEST(ReadWave, ReadsTheSoundsShippedBesideTheProgram) {
    // The three sounds must be in the build folder the macro names.
    const fs::path folder = VORLAN_BINARY_DIR;
    for (const char* name : {"Planes.Wav", "Thunder.Wav", "Explode.Wav"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(folder / name));
        const std::string bytes = testing::ReadFile(folder / name);
        EXPECT_TRUE(ReadWave(QByteArray::fromStdString(bytes)).has_value());
    }
}

// What a file gave is remembered while its size and modification time stay: a second read
// with both kept gives what the first gave, whatever the bytes now are; a change is read.
TEST(WaveFiles, ReadsAFileAgainOnlyWhenItHasChanged) {
    // The garbage has the good file's size, so only the modification time can tell them apart;
    // otherGood is longer.
    const QByteArray good = MakeWave(WaveLayout{}, kFourBytes);
    const QByteArray sameSizeGarbage(good.size(), 'x');
    const QByteArray otherGood = MakeWave(WaveLayout{}, kFourBytes + kFourBytes);
    // keepIdentity sets the second write's modification time back to the first's. A failed read is
    // remembered too: garbage, then a good file that looks the same, still gives nothing. The last
    // case keeps the time but changes the size, four bytes against a whole file, so it is read
    // again.
    const struct {
        const char* what;
        QByteArray first, second;
        bool keepIdentity;
        bool firstPlays, secondPlays;
    } cases[] = {
        {"garbage, then a good file kept looking the same", sameSizeGarbage, good, true, false, false},
        {"garbage, then a good file written later", sameSizeGarbage, good, false, false, true},
        {"a good file, then garbage kept looking the same", good, sameSizeGarbage, true, true, true},
        {"a good file, then garbage written later", good, sameSizeGarbage, false, true, false},
        {"a good file, then a longer one", good, otherGood, false, true, true},
        {"garbage of another size, same time", QByteArray("RIFF"), good, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        const fs::path file = folder / "Sound.Wav";
        testing::WriteFile(file, c.first.toStdString());
        const auto written = fs::last_write_time(file);
        WaveFiles files;
        EXPECT_EQ(files.read(file).has_value(), c.firstPlays);
        testing::WriteFile(file, c.second.toStdString());
        // The time is set either way, so a case does not depend on how soon after the first write
        // the second lands.
        fs::last_write_time(file, c.keepIdentity ? written : written + std::chrono::seconds(1));
        const std::optional<WaveData> second = files.read(file);
        ASSERT_EQ(second.has_value(), c.secondPlays);
        if (second) {
            // A remembered or re-read good file gives its own samples: the longer file's two
            // copies of kFourBytes, else one.
            EXPECT_EQ(second->samples, c.second == otherGood ? kFourBytes + kFourBytes : kFourBytes);
        }
    }
}

TEST(WaveFiles, AFileThatIsGoneGivesNothing) {
    const testing::TempDir folder;
    const fs::path file = folder / "Sound.Wav";
    testing::WriteFile(file, MakeWave(WaveLayout{}, kFourBytes).toStdString());
    WaveFiles files;
    EXPECT_TRUE(files.read(file).has_value());
    fs::remove(file);
    // A file read well before gives nothing once removed, and a folder gives nothing.
    EXPECT_FALSE(files.read(file).has_value());
    EXPECT_FALSE(files.read(folder.path()).has_value());
}

// The warnings logged while it lives.
class LoggedWarnings {
public:
    // Keep becomes Qt's handler and the list is cleared, so only warnings from here on count; Keep
    // does not pass messages on to the previous handler, which the destructor puts back.
    LoggedWarnings() : previous_(qInstallMessageHandler(Keep)) { Lines().clear(); }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    // The list is a function static because Keep is a plain function pointer with no object to
    // reach, so only one LoggedWarnings should live at a time.
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

private:
    static void Keep(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) Lines() << message;
    }
    QtMessageHandler previous_;
};

QByteArray Little32(std::uintmax_t value) {
    QByteArray bytes;
    testing::PutLittle(bytes, static_cast<uint32_t>(value), 4);
    return bytes;
}

// A wave file of `size` bytes whose samples fill the rest of it as a hole, which takes no
// room on the disk.
void WriteSparseWave(const fs::path& file, std::uintmax_t size) {
    // An empty data chunk makes the 44-byte header end with the data size field; offset 4 gets the
    // RIFF size, the file size less 8, and the last four bytes the data size, the file size less
    // 44.
    QByteArray header = MakeWave(WaveLayout{}, QByteArray());
    header.replace(4, 4, Little32(size - 8));
    header.replace(header.size() - 4, 4, Little32(size - static_cast<std::uintmax_t>(header.size())));
    testing::WriteFile(file, header.toStdString());
    fs::resize_file(file, size);
}

// A sound is held whole while it plays: a file past the limit is refused unread, and said
// so in one line however often it is asked for.
TEST(WaveFiles, AFilePastTheLimitIsRefusedWithOneLoggedLine) {
    const struct {
        const char* what;
        std::uintmax_t size;
        bool plays;
    } cases[] = {
        {"at the limit", WaveFiles::kMostBytes, true},
        {"a byte past it", WaveFiles::kMostBytes + 1, false},
        {"300 MB", 300'000'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        const fs::path file = folder / "Big.Wav";
        WriteSparseWave(file, c.size);
        // Made after the file is written and fresh per case, so only the reads below are counted.
        const LoggedWarnings logged;
        WaveFiles files;
        // Three requests to one WaveFiles, all with the same outcome, must add up to at most one
        // warning.
        for (int request = 0; request < 3; ++request) EXPECT_EQ(files.read(file).has_value(), c.plays);
        if (c.plays) {
            EXPECT_TRUE(logged.Lines().isEmpty());
        } else {
            ASSERT_EQ(logged.Lines().size(), 1);
            EXPECT_EQ(logged.Lines()[0], QStringLiteral("Reading the sound file %1 failed: %2 bytes, more than the %3 "
                                                        "a sound may have")
                                             .arg(QString::fromStdString(file.string()))
                                             .arg(c.size)
                                             .arg(WaveFiles::kMostBytes));
        }
    }
}

// A current folder of its own, and files beside the test program (which is where the
// program folder is), removed afterwards.
class ResolveWaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous folder is kept so TearDown can restore it before here_, a member, is
        // destroyed afterwards.
        previous_ = fs::current_path();
        fs::current_path(here_.path());
        fs::create_directory(here_ / "sub");
        // both_ is written in the current folder and beside the program, to show which one wins;
        // besideOnly_ exists only beside the program.
        for (const fs::path& file : {here_ / "Here.Wav", here_ / "sub" / "Inner.Wav", here_ / both_, beside_ / both_,
                                     beside_ / besideOnly_})
            testing::WriteFile(file, "x");
    }
    void TearDown() override {
        fs::current_path(previous_);
        // The temporary folder goes away with here_, but the files beside the program must be
        // removed by hand.
        fs::remove(beside_ / both_);
        fs::remove(beside_ / besideOnly_);
    }

    testing::TempDir here_;
    fs::path previous_;
    const fs::path beside_ = QCoreApplication::applicationDirPath().toStdString();
    // The process id keeps these names apart from those of any other run writing beside the same
    // program.
    const std::string tag_ = std::to_string(::getpid());
    const std::string both_ = "resolve-both-" + tag_ + ".Wav";
    const std::string besideOnly_ = "resolve-beside-" + tag_ + ".Wav";
};

TEST_F(ResolveWaveFileTest, LooksInTheCurrentFolderThenBesideTheProgram) {
    // An empty name, a missing file and a folder ("sub") give an empty path; an absolute path is
    // kept as it is, and a name present in both places resolves to the current folder.
    const struct {
        std::string name;
        fs::path expected;
    } cases[] = {
        {"", {}},
        {"Here.Wav", here_ / "Here.Wav"},
        {"sub/Inner.Wav", here_ / "sub" / "Inner.Wav"},
        {both_, here_ / both_},
        {besideOnly_, beside_ / besideOnly_},
        {"Missing.Wav", {}},
        {"sub", {}},
        {(here_ / "Here.Wav").string(), here_ / "Here.Wav"},
        {(here_ / "Missing.Wav").string(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveWaveFile(c.name), c.expected);
    }
}

// An output that only writes down what it is asked.
class RecordingOutput : public WaveOutput {
public:
    struct Request {
        std::string fileName;
        uint32_t flags;
        bool operator==(const Request&) const = default;
    };

    explicit RecordingOutput(int devices) : devices_(devices) {}
    int waveOutGetNumDevs() const override { return devices_; }
    bool sndPlaySoundA(const std::string& fileName, uint32_t flags) override {
        requests.push_back({fileName, flags});
        return false;  // never looked at
    }

    std::vector<Request> requests;

private:
    int devices_;
};

// Each request gains SND_NODEFAULT, 2: SND_ASYNC gives 3 and 0xFFFFFFFC gives 0xFFFFFFFE, so every
// other bit passes through as given. With zero devices, or a negative count, nothing is asked, not
// even a stop with an empty name.
TEST(PlayWave, AddsNoDefaultAndAsksNothingWithoutADevice) {
    using Requests = std::vector<RecordingOutput::Request>;
    const struct {
        const char* what;
        int devices;
        std::string fileName;
        uint32_t flags;
        Requests expected;
    } cases[] = {
        {"background loop", 1, "Planes.Wav", kBackgroundLoopFlags, {{"Planes.Wav", 27}}},
        {"thunder", 1, "Thunder.Wav", SND_ASYNC, {{"Thunder.Wav", 3}}},
        {"stop", 1, "", SND_NODEFAULT, {{"", 2}}},
        {"already without default", 2, "Explode.Wav", 3, {{"Explode.Wav", 3}}},
        {"every other bit kept", 1, "x", 0xFFFFFFFCu, {{"x", 0xFFFFFFFEu}}},
        {"no device, loop", 0, "Planes.Wav", kBackgroundLoopFlags, {}},
        {"no device, stop", 0, "", SND_NODEFAULT, {}},
        {"a negative count", -1, "Thunder.Wav", SND_ASYNC, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingOutput output(c.devices);
        PlayWave(output, c.fileName, c.flags);
        EXPECT_EQ(output.requests, c.expected);
    }
}

}  // namespace
}  // namespace vorlan
