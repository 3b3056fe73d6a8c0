// The desktop program's loop as it ships (app/desktop/DesktopLoop: the driver and its moments,
// the engine's frame, the draw list's building, pacing), over the hard board in play with nobody
// touching it: how many heap allocations a steady pass of the loop makes, and what it costs.
// The window and the GPU are stood in for, so no display is needed; the engine's frame alone is
// beside it in bench_frame.
#include <benchmark/benchmark.h>

#include "app/desktop/DesktopLoop.h"
#include "bench/support/Allocations.h"
#include "bench/support/SteadyBoard.h"

namespace {

// A window of the engine's screen that is never closed, whose clock moves on a frame at each
// reading: the loop never waits between frames, and still draws each one as for a player.
class StandInWindow final : public app::LoopWindow {
  public:
    explicit StandInWindow(const eng::Engine& engine) : engine_(engine) {}
    void pollEvents() override {}
    bool closeRequested() const override { return false; }
    bool iconified() const override { return false; }
    int framebufferWidth() const override { return engine_.screen().width; }
    int framebufferHeight() const override { return engine_.screen().height; }
    void swap() override {}
    unsigned long nativeId() const override { return 0; }
    double now() const override { return seconds_ += 1.0 / 60.0; }

  private:
    const eng::Engine& engine_;
    mutable double seconds_ = 0;
};

// The renderer's work on the CPU (the draw list, as the OpenGL renderer builds it), no GPU: what
// changed is taken as sent, as the OpenGL renderer's upload takes it.
class ListOnlyRenderer final : public app::LoopRenderer {
  public:
    void build(eng::Engine& engine) override { list_.update(engine, regions_); }
    void submit(int, int, bool send) override {
        if (send) list_.sent();
    }
    bool screenshot(const std::string&, int, int) override { return false; }
    int drawCalls() const override { return 0; }

  private:
    bench::FlatRegions regions_;
    gl::DrawList list_;
};

void BM_SteadyDesktopLoop(benchmark::State& state) {
    bench::HardBoardInPlay game;
    StandInWindow window(game.e);
    ListOnlyRenderer renderer;
    app::Options options;  // as a player starts it: no driver, no shots
    options.fixedDt = 1.0f / 60.0f;
    app::DesktopLoop loop(game.e, window, renderer, options);
    for (int i = 0; i < 60; ++i)
        loop.pass();  // every drawable's quads made once, the moments of the board reached
    size_t frames = 0, allocations = 0;
    bool running = true;
    for (auto _ : state) {
        const size_t before = bench::Allocations();
        running = loop.pass() && running;
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["board_ready"] = game.player.boardReady() && running ? 1 : 0;
}
BENCHMARK(BM_SteadyDesktopLoop)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
