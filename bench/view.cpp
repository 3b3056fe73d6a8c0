// A turn of the phone during a game: the frame that fits the view to the board again for the new
// screen (and lays the play screen out for it), beside a plain frame of the same game, measured
// in turn so that both see the same moments of a shared machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/HardGame.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_RotationRefit(benchmark::State& state) {
    // A phone of 9:19.5, its first hard board in play; turned sideways and back, a frame each.
    eng::HeadlessConfig cfg;
    cfg.seed = 3;
    cfg.width = 1170;
    cfg.height = 2532;
    bench::HardGame game(cfg);
    for (int i = 0; i < 60 * 60 && !game.player.boardReady(); ++i)
        game.step();
    game.app.stepSeconds(1.0f);
    const eng::Screen upright = game.e.screen(), sideways{upright.height, upright.width};
    std::vector<double> turned, plain;
    for (auto _ : state) {
        game.e.screen() = game.e.screen() == upright ? sideways : upright;
        double t0 = bench::ThreadSeconds();
        game.app.step();
        turned.push_back(bench::ThreadSeconds() - t0);
        t0 = bench::ThreadSeconds();
        game.app.step();
        plain.push_back(bench::ThreadSeconds() - t0);
    }
    state.counters["refit_frame_us"] = Median(turned) * 1e6;
    state.counters["plain_frame_us"] = Median(plain) * 1e6;
    state.counters["board_ready"] = game.player.boardReady() ? 1 : 0;
}
BENCHMARK(BM_RotationRefit)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
