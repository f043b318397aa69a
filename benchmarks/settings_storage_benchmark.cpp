// Loading and saving the settings in a registry file of 50 MB, of each kind of line a file may be
// full of: keys and values that other programs filled it with (the saver's 33 values among them),
// blank lines, short values, keys, one long line, hex data continued over many lines, and tiny
// values between blank lines. Each reports the file's size and the peak of resident memory above
// what the process held before, which is the cost of the file in memory.
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/settings.h"
#include "platform/registry_file.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;

constexpr size_t kFileBytes = 50u << 20;
constexpr char kSettingsKeyLine[] = "[HKEY_CURRENT_USER\\Software\\Quentaro\\Vorlan Screen Saver]\n";

// Lines made by `line` (given their number) until the text reaches the file's size.
std::string Repeated(std::string text, const std::function<std::string(int)>& line) {
    text.reserve(kFileBytes + 4096);
    for (int n = 0; text.size() < kFileBytes; ++n) text += line(n);
    return text;
}

// Keys of twenty values each, of every kind the file holds.
std::string OtherVendors() {
    return Repeated("", [](int key) {
        std::string text = "[HKEY_CURRENT_USER\\Software\\Other Vendor\\Program " + std::to_string(key) + "]\n";
        for (int value = 0; value < 20; ++value) {
            const std::string name = "\"Setting " + std::to_string(value) + "\"=";
            switch (value % 3) {
                case 0: text += name + "\"C:\\\\Program Files\\\\Other Vendor\\\\data " + std::to_string(key) + "\"\n"; break;
                case 1: text += name + "dword:0000002a\n"; break;
                default: text += name + "hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f\n"; break;
            }
        }
        return text + "\n";
    });
}

std::string BlankLines() { return std::string(kFileBytes, '\n'); }

std::string ShortValues() {
    return Repeated(kSettingsKeyLine, [](int n) { return "\"v" + std::to_string(n) + "\"=\"x\"\n"; });
}

std::string Keys() {
    return Repeated("", [](int n) { return "[HKEY_CURRENT_USER\\K" + std::to_string(n) + "]\n"; });
}

std::string LongLine() { return kSettingsKeyLine + ("\"Long\"=\"" + std::string(kFileBytes, 'x') + "\"\n"); }

std::string HexLines() {
    return Repeated(std::string(kSettingsKeyLine) + "\"Bin\"=hex:00,\\\n", [](int) {
        return "  01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,\\\n";
    }) + "  ff\n";
}

std::string TinyValues() {
    return Repeated(kSettingsKeyLine, [](int) { return "@=\"\"\n\n"; });
}

// The peak of resident memory since start(), above what was resident then (Linux; 0 elsewhere).
class PeakMemory {
public:
    void start() {
#ifdef __GLIBC__
        malloc_trim(0);  // memory freed before is given back, or it would hide what is used again
#endif
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from what is resident now
        startKb_ = StatusKb("VmRSS:");
    }
    double megabytes() const { return static_cast<double>(StatusKb("VmHWM:") - startKb_) / 1024; }

private:
    static long StatusKb(const std::string& field) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with(field)) return std::stol(line.substr(field.size()));
        return 0;
    }
    long startKb_ = 0;
};

class LargeRegistry {
public:
    explicit LargeRegistry(const std::function<std::string()>& filler)
        : path_(fs::temp_directory_path() / "vorlan-settings-benchmark.reg") {
        std::ofstream(path_, std::ios::binary) << "REGEDIT4\n\n" << filler();
        Settings defaults;
        SetDefaults(defaults);
        (void)SaveSettings(defaults, registry_);
    }
    ~LargeRegistry() {
        std::error_code ignored;
        fs::remove(path_, ignored);
        fs::remove(fs::path(path_) += ".lock", ignored);
    }

    Registry& registry() { return registry_; }
    double megabytes() const { return static_cast<double>(fs::file_size(path_)) / (1 << 20); }

private:
    fs::path path_;
    RegistryFile file_{path_};
    Registry registry_{file_};
};

// One file at a time, made before the first benchmark of its kind and outside its timing.
LargeRegistry& Large(std::string (*filler)()) {
    static std::optional<LargeRegistry> registry;
    static std::string (*madeBy)() = nullptr;
    if (madeBy != filler) {
        registry.reset();
        registry.emplace(filler);
        madeBy = filler;
    }
    return *registry;
}

void BM_LoadSettings(benchmark::State& state, std::string (*filler)()) {
    LargeRegistry& large = Large(filler);
    Settings settings;
    PeakMemory peak;
    double peakMegabytes = 0;
    for (auto _ : state) {
        peak.start();
        LoadSettings(settings, large.registry());
        benchmark::DoNotOptimize(settings);
        peakMegabytes = std::max(peakMegabytes, peak.megabytes());
    }
    state.counters["file_MB"] = large.megabytes();
    state.counters["peak_MB"] = peakMegabytes;
}

// Each save changes a value, so the file is written anew every time.
void BM_SaveSettings(benchmark::State& state, std::string (*filler)()) {
    LargeRegistry& large = Large(filler);
    Settings settings;
    SetDefaults(settings);
    PeakMemory peak;
    double peakMegabytes = 0;
    int round = 0;
    for (auto _ : state) {
        settings.PlaneNum = static_cast<float>(round++ % 9);
        peak.start();
        if (SaveSettings(settings, large.registry())) state.SkipWithError("the save failed");
        peakMegabytes = std::max(peakMegabytes, peak.megabytes());
    }
    state.counters["file_MB"] = large.megabytes();
    state.counters["peak_MB"] = peakMegabytes;
}

#define VORLAN_FILE_KIND(kind)                                                                                \
    BENCHMARK_CAPTURE(BM_LoadSettings, kind, kind)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2); \
    BENCHMARK_CAPTURE(BM_SaveSettings, kind, kind)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)

VORLAN_FILE_KIND(OtherVendors);
VORLAN_FILE_KIND(BlankLines);
VORLAN_FILE_KIND(ShortValues);
VORLAN_FILE_KIND(Keys);
VORLAN_FILE_KIND(LongLine);
VORLAN_FILE_KIND(HexLines);
VORLAN_FILE_KIND(TinyValues);

}  // namespace
}  // namespace vorlan
