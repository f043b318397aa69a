// The background sound as the frame tick asks for it at every tick, when the file cannot be
// played: garbage that starts as a wave file, small and large. No sound server is needed:
// the file is turned away before any output is opened.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/sound_flags.h"
#include "platform/wave_output.h"

namespace vorlan {
namespace {

std::filesystem::path GarbageWave(int64_t bytes) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vorlan-bench-" + std::to_string(std::random_device{}()) + ".Wav");
    std::ofstream out(file, std::ios::binary);
    out << "RIFF" << std::string(4, '\xff') << "WAVE" << std::string(static_cast<size_t>(bytes), 'Z');
    return file;
}

void BM_BackgroundRequestForGarbage(benchmark::State& state) {
    const std::filesystem::path file = GarbageWave(state.range(0));
    WaveOutput output;
    for (auto _ : state) benchmark::DoNotOptimize(output.sndPlaySoundA(file.string(), kBackgroundLoopFlags | SND_NODEFAULT));
    std::filesystem::remove(file);
}
BENCHMARK(BM_BackgroundRequestForGarbage)->Arg(64 << 10)->Arg(50 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlan

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
