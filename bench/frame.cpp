// A steady frame: the hard board in play, nobody touching it. How many heap allocations a frame
// makes (the engine's frame, and the renderer's building of its draw list on the CPU), and what
// each costs; beside them, what a frame with a tap costs over a whole hard game. The desktop
// program's loop around the same frame is measured in bench_loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/Allocations.h"
#include "bench/support/SteadyBoard.h"
#include "platform/gl/DrawList.h"

namespace {

using bench::Allocations;
using bench::FlatRegions;
using bench::HardBoardInPlay;

void BM_SteadyFrame(benchmark::State& state) {
    HardBoardInPlay game;
    size_t frames = 0, allocations = 0;
    for (auto _ : state) {
        size_t before = Allocations();
        game.app.step();
        allocations += Allocations() - before;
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
        size_t before = Allocations();
        list.update(game.e, regions);
        allocations += Allocations() - before;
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
