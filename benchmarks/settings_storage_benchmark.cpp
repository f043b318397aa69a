// Loading and saving the settings in a registry file of 50 MB: a file that other programs
// filled with keys and values of their own, with the saver's 33 values among them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings.h"
#include "platform/registry_file.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;

constexpr size_t kFileBytes = 50u << 20;

// Keys of twenty values each, of every kind the file holds, until the file reaches its size.
std::string Filler() {
    std::string text;
    text.reserve(kFileBytes + 4096);
    for (int key = 0; text.size() < kFileBytes; ++key) {
        text += "[HKEY_CURRENT_USER\\Software\\Other Vendor\\Program " + std::to_string(key) + "]\n";
        for (int value = 0; value < 20; ++value) {
            const std::string name = "\"Setting " + std::to_string(value) + "\"=";
            switch (value % 3) {
                case 0: text += name + "\"C:\\\\Program Files\\\\Other Vendor\\\\data " + std::to_string(key) + "\"\n"; break;
                case 1: text += name + "dword:0000002a\n"; break;
                default: text += name + "hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f\n"; break;
            }
        }
        text += "\n";
    }
    return text;
}

class LargeRegistry {
public:
    LargeRegistry() : path_(fs::temp_directory_path() / "vorlan-settings-benchmark.reg") {
        std::ofstream(path_, std::ios::binary) << "REGEDIT4\n\n" << Filler();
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
    uintmax_t size() const { return fs::file_size(path_); }

private:
    fs::path path_;
    RegistryFile file_{path_};
    Registry registry_{file_};
};

LargeRegistry& Large() {
    static LargeRegistry registry;
    return registry;
}

void BM_LoadSettings(benchmark::State& state) {
    Large();  // made once, outside the timing
    Settings settings;
    for (auto _ : state) {
        LoadSettings(settings, Large().registry());
        benchmark::DoNotOptimize(settings);
    }
    state.counters["file_MB"] = static_cast<double>(Large().size()) / (1 << 20);
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Each save changes a value, so the file is written anew every time.
void BM_SaveSettings(benchmark::State& state) {
    Settings settings;
    SetDefaults(settings);
    Large();
    int round = 0;
    for (auto _ : state) {
        settings.PlaneNum = static_cast<float>(round++ % 9);
        if (SaveSettings(settings, Large().registry())) state.SkipWithError("the save failed");
    }
    state.counters["file_MB"] = static_cast<double>(Large().size()) / (1 << 20);
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace vorlan
