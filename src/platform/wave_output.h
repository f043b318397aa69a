// Wave sounds: the output device count and one sound at a time, played through the
// system's audio output with the flags the program passes.
#pragma once

#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound_flags.h"
#include "platform/wave_file.h"

namespace vorlan {

// Where a wave file name leads: an absolute name as it is; a relative one in the current
// folder, else beside the program. Empty when there is no such file.
std::filesystem::path ResolveWaveFile(const std::string& fileName);

class Sound;

// Needs a running Qt event loop in its thread: sounds are fed from it, and a sound that has
// ended gives its output stream back from it.
class WaveOutput {
public:
    WaveOutput();
    virtual ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    // The number of audio outputs; 0 without a sound server.
    virtual int waveOutGetNumDevs() const;

    // Plays fileName, or stops the sound that plays when fileName is empty. A request without
    // SND_NOSTOP first stops the sound that plays; with it, the request is refused while any
    // sound plays. SND_LOOP repeats the sound until another request stops it. Without SND_ASYNC
    // (and without SND_LOOP, which never ends) the call runs the event loop until the sound has
    // ended. There is no default sound, so a file that cannot be played plays nothing.
    // True when the file now plays (or, for SND_SYNC, has played), or when an empty name stopped.
    virtual bool sndPlaySoundA(const std::string& fileName, uint32_t flags);

    // The file that plays now, as resolved; empty when none plays.
    std::string playing() const;

private:
    bool isPlaying() const;
    void stop();
    void retire(std::unique_ptr<QAudioSink> output);
    void disposeStopped();
    bool start(const std::filesystem::path& file, bool loop);
    void waitForEnd();
    void releaseEnded();

    WaveFiles files_;
    // Outputs stopped and not yet destroyed.
    std::vector<std::unique_ptr<QAudioSink>> stopped_;
    QTimer disposal_;  // destroys them from the event loop
    std::unique_ptr<Sound> sound_;
    uint64_t started_ = 0;  // counts the sounds started, to tell them apart
    QTimer reaper_;         // gives back the stream of a once-only sound that has ended
    QElapsedTimer closed_;  // since the last stream was given back or its output destroyed
};

}  // namespace vorlan
