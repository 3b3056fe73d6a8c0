// A steady frame: the hard board in play, nobody touching it. How many heap allocations a frame
// makes (the engine's frame, and the renderer's building of its draw list on the CPU), and what
// each costs; beside them, what a frame with a tap costs over a whole hard game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/HardGame.h"
#include "platform/gl/DrawList.h"

// Every allocation of the program is counted; a measurement reads the count before and after.
// These replace the library's operators, so malloc and free do pair up (GCC cannot see that).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
size_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Regions for the list builder without a GPU: every picture and glyph in one place.
class FlatRegions : public gl::RegionSource {
  public:
    gl::Region sprite(const eng::Sprite&) override { return {}; }
    gl::Region white() override { return {}; }
    gl::Region dot() override { return {}; }
    const gl::Glyph* glyph(uint32_t) override { return &glyph_; }
    float bakedSize() const override { return 64; }
    float ascent() const override { return 48; }
    float descent() const override { return 16; }

  private:
    gl::Glyph glyph_{0, -40, 30, 0, 34, {}};
};

// A hard game on the headless engine, played by the autoplayer until its first board is in play.
struct HardBoardInPlay : bench::HardGame {
    HardBoardInPlay()
        : bench::HardGame([] {
              eng::HeadlessConfig cfg;
              cfg.seed = 3;
              cfg.width = 1080;
              cfg.height = 2340;
              return cfg;
          }()) {
        // The autoplayer closes the interstitial; it taps no tile before the board is ready.
        for (int i = 0; i < 60 * 60 && !player.boardReady(); ++i)
            step();
        app.stepSeconds(1.0f);  // the tiles settle in their cells
    }
};

void BM_SteadyFrame(benchmark::State& state) {
    HardBoardInPlay game;
    size_t frames = 0, allocations = 0;
    for (auto _ : state) {
        size_t before = g_allocations;
        game.app.step();
        allocations += g_allocations - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["board_ready"] = game.player.boardReady() ? 1 : 0;
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_SteadyDrawListBuild(benchmark::State& state) {
    HardBoardInPlay game;
    FlatRegions regions;
    gl::DrawList list;
    list.update(game.e, regions);  // every drawable's quads, made once
    size_t frames = 0, allocations = 0;
    for (auto _ : state) {
        size_t before = g_allocations;
        list.update(game.e, regions);
        allocations += g_allocations - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["quads"] = list.quadCount();
}
BENCHMARK(BM_SteadyDrawListBuild)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Frames of whole hard games in which the pointer went down (the autoplayer's taps on tiles and
// buttons), beside all frames of the same games.
void BM_TapFrames(benchmark::State& state) {
    std::vector<double> taps, all;
    uint64_t seed = 1;
    for (auto _ : state) {
        eng::HeadlessConfig cfg;
        cfg.seed = seed++;
        bench::HardGame game(cfg);
        for (int i = 0; i < 60 * 60 * 10 && !game.over(); ++i) {
            const double t = game.step();
            all.push_back(t);
            if (game.e.input().pointerDown() && game.e.sceneName() == "MainGame") taps.push_back(t);
        }
    }
    std::sort(taps.begin(), taps.end());
    std::sort(all.begin(), all.end());
    auto at = [](const std::vector<double>& v, double q) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(v.size() * q))] * 1e6;
    };
    state.counters["tap_frames"] = static_cast<double>(taps.size());
    state.counters["tap_frame_p99_us"] = at(taps, 0.99);
    state.counters["tap_frame_median_us"] = at(taps, 0.5);
    state.counters["median_frame_us"] = at(all, 0.5);
}
BENCHMARK(BM_TapFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
