// The settings loaded from a registry file whose values hold any type and any
// bytes: every setting lands in the range the settings dialog can give it,
// flags and partner switches are within theirs, the events' starts are digits
// in order, and no text carries a zero character on.
//
// The input is a list of values, each a byte choosing the value's name, a byte
// of type, a byte of length and that many bytes of data.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "fuzz_check.h"
#include "platform/regedit_document.h"
#include "platform/registry_file.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"

namespace vorlan::fuzz {
namespace {

struct Stored {
    const char* key;
    std::string name;
};

std::vector<Stored> StoredNames() {
    std::vector<Stored> names;
    for (const char* name : {"PlaneNum", "TimeInt", "PlaneDist", "EventInt", "BkWavEna", "ThWavEna", "EnaTh", "Step",
                             "ShootLength", "ShootSpeed", "ShootProb", "DisplayStat", "ShootUponContact", "HitValue",
                             "KillValue", "HitPenalty", "EnaShot", "ExWavEna", "AG2AApro", "EventProbs", "CommEna",
                             "BKWav", "ThunderWav", "ExplodWav"})
        names.push_back({kSettingsKey, name});
    for (int k = 0; k <= 8; ++k) names.push_back({kSettingsKey, "IPname " + std::to_string(k)});
    names.push_back({kDesktopKey, "ScreenSaveUsePassword"});
    return names;
}

std::string RegistryText(std::string_view input) {
    static const std::vector<Stored> names = StoredNames();
    RegeditDocument document;
    for (size_t at = 0; at + 3 <= input.size();) {
        const Stored& stored = names[static_cast<uint8_t>(input[at]) % names.size()];
        const uint32_t type = static_cast<uint8_t>(input[at + 1]);
        const std::string_view data = input.substr(at + 3, static_cast<uint8_t>(input[at + 2]));
        document.set(stored.key, stored.name, RegistryValue{type, {data.begin(), data.end()}});
        at += 3 + data.size();
    }
    return document.text();
}

// The value as stored, and the range the dialog keeps it in.
struct Bound {
    const char* name;
    double value;
    double low;
    double high;
    bool whole = false;
};

Bound Range(const char* name, double value, double low, double high) { return {name, value, low, high}; }
// On when non-zero, kept as 1 or 0.
Bound Flag(const char* name, double value) { return {name, value, 0, 1, true}; }
// On when it rounds to non-zero, kept as stored within -1..1.
Bound RoundedFlag(const char* name, double value) { return {name, value, -1, 1}; }
// An event's start: the three are put in order, apart, within 1..9.
Bound Start(const char* name, double value, double low, double high) { return {name, value, low, high, true}; }

std::vector<Bound> BoundsOf(const Settings& s) {
    return {
        Range("PlaneNum", s.PlaneNum, -1, 8),       Range("TimeInt", s.TimeInt, 1, 10),
        Range("PlaneDist", s.PlaneDist, 0, 50),     Range("EventInt", s.EventInt, 1000, 20000),
        Flag("BkWavEna", s.BkWavEna),               Flag("ThWavEna", s.ThWavEna),
        Flag("EnaTh", s.EnaTh),                     Range("Step", s.Step, 1, 15),
        Range("ShootLength", s.ShootLength, 5, 50), Range("ShootSpeed", s.ShootSpeed, 1, 15),
        Range("ShootProb", s.ShootProb, 1, 100),    RoundedFlag("DisplayStat", s.DisplayStat),
        RoundedFlag("ShootUponContact", s.ShootUponContact),
        Range("HitValue", s.HitValue, 0, 100),      Range("KillValue", s.KillValue, 0, 100),
        Range("HitPenalty", s.HitPenalty, 1, 250),  RoundedFlag("EnaShot", s.EnaShot),
        Flag("ExWavEna", s.ExWavEna),               Range("AG2AApro", s.AG2AApro, 0, 100),
        Start("EventProbs 1", s.EventProbs[1], 1, s.EventProbs[2] - 1),
        Start("EventProbs 2", s.EventProbs[2], s.EventProbs[1] + 1, s.EventProbs[3] - 1),
        Start("EventProbs 3", s.EventProbs[3], s.EventProbs[2] + 1, 9),
    };
}

bool HoldsZero(const std::string& text) { return text.find('\0') != std::string::npos; }

void CheckSettings(const Settings& s) {
    for (const Bound& bound : BoundsOf(s)) {
        const bool inRange = bound.value >= bound.low && bound.value <= bound.high &&
                             (!bound.whole || bound.value == std::floor(bound.value));
        if (!inRange) std::fprintf(stderr, "%s = %g\n", bound.name, bound.value);
        Require(inRange, "every setting lands in its range");
    }
    for (int k = 0; k <= 8; ++k) Require(s.CommEna[k] == 0 || s.CommEna[k] == 1, "a partner is on or off");
    Require(!std::isnan(s.ScreenSaveUsePassword), "the password switch is a number");
    for (const std::string* text : {&s.BKWav, &s.ThunderWav, &s.ExplodWav, &s.EventProbsStr, &s.CommEnaStr})
        Require(!HoldsZero(*text), "a text ends at its zero");
    for (int k = 0; k <= 8; ++k) Require(!HoldsZero(s.IPname[k]), "a text ends at its zero");
}

// A folder of this process's own for the registry file, removed at exit.
class RunFolder {
public:
    RunFolder()
        : path_(std::filesystem::temp_directory_path() / ("vorlan-settings-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path registry() const { return path_ / "registry.reg"; }

private:
    std::filesystem::path path_;
};

std::filesystem::path RegistryPath() {
    static const RunFolder folder;
    return folder.registry();
}

}  // namespace
}  // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlan;
    using namespace vorlan::fuzz;
    const std::filesystem::path path = RegistryPath();
    // Written plainly: the registry's own safe replace waits for the disk, which would slow the run a hundredfold.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << RegistryText(Text(data, size));
    RegistryFile file(path);
    Registry registry(file);
    Settings settings;
    LoadSettings(settings, registry);
    CheckSettings(settings);
    return 0;
}
