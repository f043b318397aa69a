// What the world asks of the saver window beyond drawing: sounds, datagrams,
// the event timer and the program's folder.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace vorlan {

class WorldServices {
public:
    virtual ~WorldServices() = default;
    // Plays a wave file with the sound flags given (as the shell's PlayWave).
    virtual void PlayWave(const std::string& fileName, uint32_t flags) = 0;
    // Sends one datagram on the socket of partner `partner` (0..8).
    virtual void SendData(int partner, const std::string& bytes) = 0;
    // Gives the event timer a new interval in ms (as the window's timers take one).
    virtual void SetEventerInterval(int32_t ms) = 0;
    // The folder the program runs from, where the files that ship with it lie;
    // empty when it is not known.
    virtual std::filesystem::path ProgramFolder() const = 0;
    // The step of a frame that `step` names failed and was skipped.
    virtual void FrameStepFailed(const char* /*step*/, const std::exception& /*failure*/) {}
};

}  // namespace vorlan
