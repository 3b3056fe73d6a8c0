// A whole hard game at 60 frames a second on the headless engine, played by the autoplayer from
// the start-up scene to the final panel: the game's own CPU time per frame, the median and the
// worst frame (the one that deals or re-deals a board).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/HardGame.h"

namespace {

// Per-frame CPU seconds of one whole hard game; the autoplayer's own looking is not counted.
std::vector<double> PlayHardGame(uint64_t seed) {
    eng::HeadlessConfig cfg;
    cfg.seed = seed;
    bench::HardGame game(cfg);
    std::vector<double> frames;
    frames.reserve(6000);
    for (int i = 0; i < 60 * 60 * 10 && !game.over(); ++i)
        frames.push_back(game.step());
    return frames;
}

void BM_WholeHardGame(benchmark::State& state) {
    std::vector<double> all;
    double worst = 0;
    size_t games = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        std::vector<double> f = PlayHardGame(seed++);
        all.insert(all.end(), f.begin(), f.end());
        worst = std::max(worst, *std::max_element(f.begin(), f.end()));
        ++games;
    }
    std::sort(all.begin(), all.end());
    state.counters["frames_per_game"] =
        static_cast<double>(all.size()) / static_cast<double>(games);
    state.counters["median_frame_us"] = all[all.size() / 2] * 1e6;
    state.counters["p99_frame_us"] = all[all.size() * 99 / 100] * 1e6;
    state.counters["worst_frame_us"] = worst * 1e6;
}
BENCHMARK(BM_WholeHardGame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
