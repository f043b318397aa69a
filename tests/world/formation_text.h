// Formation files for the tests: text loaded straight into a rig's world, a
// record written in a few words, and a folder of its own to put files in.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "world/formation_file.h"
#include "world_rig.h"

namespace vorlan::testing {

// Loads formation-file text into the rig's world, for the rig's screen.
inline FormationLoad LoadFormations(WorldRig& rig, const std::string& text) {
    std::istringstream in(text);
    return ReadFormations(in, rig.session.ScreenW, rig.session.ScreenH, rig.world.Formations);
}

// A record for jets 0..lastJet and steps 0..lastStep: jet j starts at
// (100 j, 500) per mille, and every step of every jet holds `heading` for
// `count` ticks. One line per step, as the shipped file writes them.
inline std::string UniformRecord(const std::string& name, int lastJet, int lastStep, int heading = 3,
                                 int count = 1) {
    std::ostringstream text;
    text << lastJet << ", " << lastStep << ", \"" << name << "\"\n";
    for (int jet = 0; jet <= lastJet; ++jet) text << (jet ? ", " : "") << 100 * jet << ", 500";
    text << "\n";
    for (int step = 0; step <= lastStep; ++step) {
        for (int jet = 0; jet <= lastJet; ++jet) text << (jet ? ", " : "") << heading << ", " << count;
        text << "\n";
    }
    return text.str();
}

// A fresh folder under the system's temporary folder, removed with all in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() / ("vorlan-formations-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vorlan::testing
