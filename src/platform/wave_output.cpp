#include "platform/wave_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/program_folder.h"

namespace vorlan {

namespace {

constexpr int kReapMilliseconds = 20;
constexpr int kWaitCheckMilliseconds = 5;
// A synchronous request stops waiting this long after its sound should have ended, in case
// the output stops making progress.
constexpr int kWaitGraceMilliseconds = 5000;
// The played time may land a rounding step short of the length.
constexpr qint64 kEndToleranceUSecs = 1000;
// How long a stream given back may still have answers on their way from the sound server.
constexpr qint64 kSettleMilliseconds = 200;

bool IsFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The samples as the output pulls them: once, or round and round.
class SampleSource : public QIODevice {
public:
    SampleSource(QByteArray samples, bool loop, QObject* parent)
        : QIODevice(parent), samples_(std::move(samples)), loop_(loop) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        if (loop_) return std::numeric_limits<int>::max();
        return samples_.size() - position_;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        qint64 copied = 0;
        while (copied < maxSize) {
            if (position_ == samples_.size()) {
                if (!loop_) break;
                position_ = 0;
            }
            const qint64 part = std::min(maxSize - copied, samples_.size() - position_);
            std::memcpy(data + copied, samples_.constData() + position_, static_cast<size_t>(part));
            position_ += part;
            copied += part;
        }
        return copied;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray samples_;  // never empty: ReadWave gives at least one frame
    qsizetype position_ = 0;
    bool loop_;
};

}  // namespace

// One sound on its own output stream, from start to end or until it is destroyed.
class Sound {
public:
    Sound(std::filesystem::path file, WaveData wave, bool loop)
        : file_(std::move(file)),
          format_(wave.format),
          lengthUSecs_(LengthUSecs(wave)),
          loop_(loop),
          samples_(std::move(wave.samples)) {}

    // False when the output cannot play it. The output owns its samples.
    bool start() {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(format_)) return false;
        sink_ = std::make_unique<QAudioSink>(device, format_);
        auto* source = new SampleSource(std::move(samples_), loop_, sink_.get());
        source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        sink_->start(source);
        return sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState;
    }

    // By the output's played time, not by what it has taken in: its buffer still plays after
    // the last sample is handed over. An output that failed has ended too.
    bool ended() const {
        if (!sink_ || sink_->state() == QAudio::StoppedState) return true;
        return !loop_ && sink_->processedUSecs() + kEndToleranceUSecs >= lengthUSecs_;
    }

    // Stops the output at once and hands it over, to be destroyed later.
    std::unique_ptr<QAudioSink> stop() {
        if (sink_) sink_->stop();
        return std::move(sink_);
    }

    const std::filesystem::path& file() const { return file_; }
    int lengthMilliseconds() const { return static_cast<int>(std::min<qint64>(lengthUSecs_ / 1000, 1 << 30)); }

private:
    // Rounded as the output rounds its played time.
    static qint64 LengthUSecs(const WaveData& wave) {
        const qint64 frames = wave.samples.size() / wave.format.bytesPerFrame();
        return frames * 1'000'000 / wave.format.sampleRate();
    }

    std::filesystem::path file_;
    QAudioFormat format_;
    qint64 lengthUSecs_;
    bool loop_;
    QByteArray samples_;  // until the output takes them
    std::unique_ptr<QAudioSink> sink_;
};

std::filesystem::path ResolveWaveFile(const std::string& fileName) {
    if (fileName.empty()) return {};
    const std::filesystem::path name(fileName);
    if (name.is_absolute()) return IsFile(name) ? name : std::filesystem::path();
    std::error_code noFolder;
    const std::filesystem::path here = std::filesystem::current_path(noFolder);
    for (const std::filesystem::path& folder : {here, ProgramFolder()}) {
        if (!folder.empty() && IsFile(folder / name)) return folder / name;
    }
    return {};
}

WaveOutput::WaveOutput() {
    reaper_.setInterval(kReapMilliseconds);
    QObject::connect(&reaper_, &QTimer::timeout, &reaper_, [this] { releaseEnded(); });
    disposal_.setSingleShot(true);
    disposal_.setInterval(0);
    QObject::connect(&disposal_, &QTimer::timeout, &disposal_, [this] { disposeStopped(); });
}

// The audio library's connection to the sound server is torn down when the process exits,
// and that fails now and then while the server still owes answers about a stream just given
// back (Qt 6.4 with PulseAudio): every output is destroyed first, and the last stream is
// given a moment to settle after its output is gone.
WaveOutput::~WaveOutput() {
    stop();
    disposeStopped();
    if (closed_.isValid() && closed_.elapsed() < kSettleMilliseconds)
        QThread::msleep(static_cast<unsigned long>(kSettleMilliseconds - closed_.elapsed()));
}

int WaveOutput::waveOutGetNumDevs() const {
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}

bool WaveOutput::sndPlaySoundA(const std::string& fileName, uint32_t flags) {
    if ((flags & SND_NOSTOP) && isPlaying()) return false;
    stop();
    if (fileName.empty()) return true;
    // There is no default sound to fall back on, SND_NODEFAULT or not.
    const std::filesystem::path file = ResolveWaveFile(fileName);
    if (file.empty() || !start(file, (flags & SND_LOOP) != 0)) return false;
    // A loop never ends by itself, so it never holds the caller.
    if (!(flags & SND_ASYNC) && !(flags & SND_LOOP)) waitForEnd();
    return true;
}

std::string WaveOutput::playing() const {
    return isPlaying() ? sound_->file().string() : std::string();
}

bool WaveOutput::isPlaying() const {
    return sound_ && !sound_->ended();
}

// An output is stopped at once and destroyed from the event loop: destroying one runs the
// queued events (Qt 6.4 with PulseAudio), and that must not happen inside whoever asked for
// a sound. Its one owner is stopped_, so nothing else deletes it (no deleteLater: a deferred
// delete left pending when the loop ends would run again inside that destruction).
void WaveOutput::stop() {
    reaper_.stop();
    if (!sound_) return;
    retire(sound_->stop());
    sound_.reset();
    closed_.start();
}

// Destroying an output runs the queued events, and one of them may ask for a sound and so
// retire another output: the list is taken out of reach before anything in it goes.
void WaveOutput::disposeStopped() {
    while (!stopped_.empty()) {
        std::vector<std::unique_ptr<QAudioSink>> doomed;
        doomed.swap(stopped_);
        doomed.clear();
        closed_.start();  // destroying an output closes its stream on the server
    }
}

void WaveOutput::retire(std::unique_ptr<QAudioSink> output) {
    if (!output) return;
    stopped_.push_back(std::move(output));
    disposal_.start();
}

bool WaveOutput::start(const std::filesystem::path& file, bool loop) {
    std::optional<WaveData> wave = files_.read(file);
    if (!wave) return false;
    auto sound = std::make_unique<Sound>(file, std::move(*wave), loop);
    if (!sound->start()) {
        retire(sound->stop());
        return false;
    }
    sound_ = std::move(sound);
    ++started_;
    if (!loop) reaper_.start();
    return true;
}

// Runs the event loop, which feeds the output, until this sound has ended. A request made
// meanwhile from that loop (a timer's) ends the wait too: its sound replaced this one.
void WaveOutput::waitForEnd() {
    const uint64_t mine = started_;
    QEventLoop loop;
    QTimer check;
    check.setInterval(kWaitCheckMilliseconds);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (started_ != mine || !isPlaying()) loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    guard.start(sound_->lengthMilliseconds() + kWaitGraceMilliseconds);
    loop.exec();
    if (started_ == mine) stop();
}

void WaveOutput::releaseEnded() {
    if (!sound_ || sound_->ended()) stop();
}

}  // namespace vorlan
