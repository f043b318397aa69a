// The window's services as the world sees them, recording every request.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "world/world_services.h"

namespace vorlan::testing {

class RecordingServices final : public WorldServices {
public:
    struct Sound {
        std::string fileName;
        uint32_t flags = 0;
        bool operator==(const Sound&) const = default;
    };
    struct Datagram {
        int partner = 0;
        std::string bytes;
        bool operator==(const Datagram&) const = default;
    };

    void PlayWave(const std::string& fileName, uint32_t flags) override { sounds.push_back({fileName, flags}); }
    void SendData(int partner, const std::string& bytes) override { sent.push_back({partner, bytes}); }
    void SetEventerInterval(int32_t ms) override { eventerIntervals.push_back(ms); }
    std::filesystem::path ProgramFolder() const override { return programFolder; }

    std::vector<Sound> sounds;
    std::vector<Datagram> sent;
    std::vector<int32_t> eventerIntervals;
    // None by default, so no test reads a formation file it did not write.
    std::filesystem::path programFolder;
};

}  // namespace vorlan::testing
