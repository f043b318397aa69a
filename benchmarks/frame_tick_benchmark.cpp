// One frame of the squadron as the saver window runs it: the world's frame
// (the work buffer rebuilt where it changed, the shots run and fired, nine jets
// moved and drawn, the players' outlines) and what changed handed over to the
// window's picture, and on to a real window on an X server of the benchmark's
// own; beside it the whole redraw and one memcpy of a frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/session.h"
#include "core/settings.h"
#include "platform/surface.h"
#include "platform/window_blit.h"
#include "support/xvfb.h"
#include "test_shot_sheets.h"
#include "turn_to.h"
#include "world/frame_change.h"
#include "world/masked_blit.h"
#include "world/random.h"
#include "world/sprite_sheet.h"
#include "world/world.h"
#include "world/world_services.h"

namespace vorlan {
namespace {

// A sheet with a jet-sized blot in every cell, its mask and a checkered shadow.
Surface BenchSprite() {
    Surface sheet(kSpriteSheetWidth, kSpriteSheetHeight, Rgb(128, 0, 0));
    for (int heading = 0; heading < 8; ++heading)
        for (int y = 0; y < kJetCell; ++y)
            for (int x = 0; x < kJetCell; ++x) {
                const bool jet = (x - 100) * (x - 100) + (y - 100) * (y - 100) < 70 * 70;
                const bool shadow = !jet && (x - 110) * (x - 110) + (y - 110) * (y - 110) < 70 * 70 && (x + y) % 2 == 0;
                const int left = SpriteColumnX(heading);
                sheet.setPixel(left + x, SpriteFrameY(0) + y, jet ? Rgb(90, 110, 60) : Rgb(0, 0, 0));
                sheet.setPixel(left + x, SpriteFrameY(1) + y, jet ? Rgb(90, 110, 200) : Rgb(0, 0, 0));
                sheet.setPixel(left + x, kMaskRowY + y, jet || shadow ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
            }
    return sheet;
}

Surface Desktop(int width, int height) {
    Surface desktop(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) desktop.setPixel(x, y, Rgb(x, y, x ^ y));
    return desktop;
}

// No sound card and no partners.
class SilentServices final : public WorldServices {
public:
    void PlayWave(const std::string&, uint32_t) override {}
    void SendData(int, const std::string&) override {}
    void SetEventerInterval(int32_t) override {}
    std::filesystem::path ProgramFolder() const override { return {}; }
};

struct Saver {
    Saver(int width, int height)
        : sprite(BenchSprite()), WinDisp(Desktop(width, height)), WinDispDC(width, height), window(width, height),
          random(20240601),
          world(settings, session, random, {sprite, WinDispDC},
                {shots.Arrow, shots.Missile, shots.BigEx, shots.SmallEx, shots.BigCom, shots.SmallCom, shots.Rip,
                 shots.Spear, shots.Bomb, WinDisp},
                services) {
        SetDefaults(settings);
        settings.PlaneNum = 8;  // nine jets
        session.ScreenW = static_cast<int16_t>(width);
        session.ScreenH = static_cast<int16_t>(height);
        world.Bounds = WorldBoundsFor(session.ScreenW, session.ScreenH);
        world.InitTables();
        // Spread the squadron over the screen, each jet on its own heading.
        for (int i = 0; i < PlaneArray::kCount; ++i) {
            Plane& plane = world.Planes[i];
            plane.X = static_cast<int16_t>(width * (i % 5) / 5);
            plane.Y = static_cast<int16_t>(height * (i / 5) / 2 + 100);
            const auto wanted = static_cast<float>(i % 8);
            if (!testing::TurnTo(world, plane, wanted)) throw std::logic_error("a jet never took its heading");
        }
        world.Planes[0].UserID = kLocalUserJet;
        world.ControlledPlane[0] = 0;
        world.Planes[4].UserID = 0;
        world.ControlledPlane[1] = 4;
        world.Planes[7].UserID = 2;
        world.ControlledPlane[3] = 7;
        settings.ShootProb = 100;  // every jet keeps a shot in the air
    }

    // The frame rebuilt whole, for comparison: every step over a full copy.
    void WholeTick() {
        WinDispDC.bitBlt(0, 0, session.ScreenW, session.ScreenH, WinDisp, 0, 0, RasterOp::SRCCOPY);
        world.RunShots();
        world.AllPlaneMove();
        world.SendUserJet();
        world.DrawOutlines();
        window.bitBlt(0, 0, session.ScreenW, session.ScreenH, WinDispDC, 0, 0, RasterOp::SRCCOPY);
    }

    Settings settings;
    Session session;
    Surface sprite, WinDisp, WinDispDC, window;
    testing::ShotSheets shots = testing::TestShotSheets();
    SilentServices services;
    ClockRandom random;
    World world;
};

// The sizes of screen the figures are given for.
void ScreenSizes(benchmark::internal::Benchmark* b) { b->Args({1024, 768})->Args({1920, 1080})->Args({3840, 2160}); }

void BM_FrameTick(benchmark::State& state) {
    Saver saver(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    long long changed = 0;
    for (auto _ : state) {
        // The frame tick as the saver window runs it: the world's frame, then
        // only what it changed handed over to the window's picture.
        const FrameChange& change = saver.world.DrawFrame();
        changed += change.whole ? static_cast<long long>(saver.window.width()) * saver.window.height()
                                : change.rects.area();
        CopyChanged(saver.window, saver.WinDispDC, change);
        benchmark::DoNotOptimize(saver.window.bits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["changed_px"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameTick)->Apply(ScreenSizes)->Unit(benchmark::kMicrosecond);

// The same tick with the window's side as the saver has it on X11: the
// changed rectangles copied into the picture the server reads, and put onto a
// window of the screen's size. Only the saver's time is counted; the server's
// own copy runs in its process.
void BM_FrameTickToWindow(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto blit = WindowBlit::Open();
    if (!blit) {
        state.SkipWithError("no X server that shares memory");
        return;
    }
    QWindow window;
    window.setFlag(Qt::FramelessWindowHint);
    window.setGeometry(0, 0, width, height);
    window.show();
    QGuiApplication::processEvents();
    Saver saver(width, height);
    Surface screen = blit->SharedSurface(width, height);
    std::vector<BlitRect> rects;
    long long changed = 0;
    for (auto _ : state) {
        const FrameChange& change = saver.world.DrawFrame();
        blit->Settle();  // the server has read the last frame before the picture changes
        rects.clear();
        if (change.whole) {
            screen.bitBlt(0, 0, width, height, saver.WinDispDC, 0, 0, RasterOp::SRCCOPY);
            rects.push_back({0, 0, width, height});
        } else {
            CopyChanged(screen, saver.WinDispDC, change);
            for (const FrameRect& r : change.rects.rects()) rects.push_back({r.left, r.top, r.width(), r.height()});
        }
        for (const BlitRect& r : rects) changed += static_cast<long long>(r.width) * r.height;
        if (!blit->Put(window.winId(), screen, rects.data(), static_cast<int>(rects.size()))) {
            state.SkipWithError("the window refused the picture");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["changed_px"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameTickToWindow)->Apply(ScreenSizes)->Unit(benchmark::kMicrosecond);

void BM_WholeFrameTick(benchmark::State& state) {
    Saver saver(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        saver.WholeTick();
        benchmark::DoNotOptimize(saver.window.bits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeFrameTick)->Apply(ScreenSizes)->Unit(benchmark::kMicrosecond);

// The limit of any design that hands the window a whole frame: one memcpy of it.
void BM_FrameMemcpy(benchmark::State& state) {
    Saver saver(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const size_t bytes = static_cast<size_t>(saver.WinDisp.bytesPerLine()) * saver.WinDisp.height();
    for (auto _ : state) {
        std::memcpy(saver.window.bits(), saver.WinDisp.bits(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_FrameMemcpy)->Apply(ScreenSizes)->Unit(benchmark::kMicrosecond);

// The parts of a tick on their own.
void BM_AllPlaneMove(benchmark::State& state) {
    Saver saver(1920, 1080);
    for (auto _ : state) {
        saver.world.AllPlaneMove();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllPlaneMove)->Unit(benchmark::kMicrosecond);

void BM_RunShots(benchmark::State& state) {
    Saver saver(1920, 1080);
    for (auto _ : state) {
        saver.world.RunShots();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RunShots)->Unit(benchmark::kMicrosecond);

void BM_DrawOutlines(benchmark::State& state) {
    Saver saver(1920, 1080);
    for (auto _ : state) {
        saver.world.DrawOutlines();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawOutlines)->Unit(benchmark::kMicrosecond);

void BM_ScreenCopy(benchmark::State& state) {
    Saver saver(1920, 1080);
    for (auto _ : state) {
        saver.WinDispDC.bitBlt(0, 0, 1920, 1080, saver.WinDisp, 0, 0, RasterOp::SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

// One jet: the two raster steps against the single masked pass.
void BM_JetTwoSteps(benchmark::State& state) {
    Saver saver(1920, 1080);
    for (auto _ : state) {
        saver.WinDispDC.bitBlt(500, 300, 200, 200, saver.sprite, 603, 402, RasterOp::SRCAND);
        saver.WinDispDC.bitBlt(500, 300, 200, 200, saver.sprite, 603, 0, RasterOp::SRCINVERT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JetTwoSteps);

void BM_JetMaskedBlit(benchmark::State& state) {
    Saver saver(1920, 1080);
    for (auto _ : state) {
        MaskedBlit(saver.WinDispDC, 500, 300, 200, 200, saver.sprite, 603, 0, 603, 402);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JetMaskedBlit);

}  // namespace
}  // namespace vorlan

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The window hand-over runs on a private X server as large as the largest screen.
    vorlan::testing::Xvfb server(3840, 2160);
    std::optional<QGuiApplication> application;
    if (server.running()) {
        qputenv("DISPLAY", server.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        application.emplace(argc, argv);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
