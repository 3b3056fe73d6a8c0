// Board speed: the path search, the pair count (beside the same count done by breadth-first
// search), and the automatic reshuffle in its worst case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "board/PairFinder.h"
#include "platform/headless/Headless.h"
#include "scenes/Scenes.h"

namespace {

// A board controller on an engine of its own: created, not started, with the grids it searches.
struct RuleBoard {
    eng::HeadlessApp app;
    MakeCube& board = app.engine().createObject("Scripts")->addComponent<MakeCube>();
    MakeCube& mc() { return board; }
    MakeCubeShared& grids() { return SharedState(app.engine()).MakeCube; }
};

// A full board as the maps with 52 or 86 tiles make it: every map cell a tile except the four
// obstacles; faces dealt in pairs of pairs and shuffled with a fixed seed.
void FullBoard(MakeCubeShared& board, bool hard) {
    const int W = hard ? 9 : 7, R = hard ? 10 : 8;
    for (auto& col : board.childCubeObjIdx)
        col.fill(-1);
    for (auto& col : board.childCubeObjType)
        col.fill(0);
    board.DefMaxX = W + 1;
    board.DefMaxY = R + 1;
    auto rock = [&](int x, int y) {
        return hard ? ((x == 2 || x == 8) && (y == 2 || y == 9))
                    : ((x == 2 || x == 6) && (y == 2 || y == 7));
    };
    std::vector<int> faces;
    for (int k = 0; k < W * R - 4; ++k)
        faces.push_back(k / 4);
    std::mt19937 rng(7);
    std::shuffle(faces.begin(), faces.end(), rng);
    int i = 0;
    for (int y = 1; y <= R; ++y)
        for (int x = 1; x <= W; ++x) {
            if (rock(x, y)) {
                board.childCubeObjIdx[x][y] = board.childCubeObjType[x][y] =
                    cell::ObstacleCode(x, y);
                continue;
            }
            board.childCubeObjIdx[x][y] = i + 1;
            board.childCubeObjType[x][y] = faces[i];
            ++i;
        }
}

// The pair of tiles on the full hard board whose search takes longest, found by timing all.
struct Pair {
    int x1, y1, x2, y2;
};
Pair SlowestPair(MakeCube& mc, const MakeCubeShared& board) {
    std::vector<std::pair<int, int>> tiles;
    for (int y = 1; y < board.DefMaxY; ++y)
        for (int x = 1; x < board.DefMaxX; ++x)
            if (board.IsTileCell(x, y)) tiles.push_back({x, y});
    Pair worst{};
    double worstNs = -1;
    for (auto [x1, y1] : tiles)
        for (auto [x2, y2] : tiles) {
            if (x1 == x2 && y1 == y2) continue;
            // The least of three timings of 100 calls, so that noise does not pick the pair.
            double ns = 1e30;
            for (int rep = 0; rep < 3; ++rep) {
                auto t0 = std::chrono::steady_clock::now();
                for (int k = 0; k < 100; ++k)
                    benchmark::DoNotOptimize(mc.CaleMatch(y2, x2, y1, x1));
                auto t1 = std::chrono::steady_clock::now();
                ns = std::min(ns, std::chrono::duration<double, std::nano>(t1 - t0).count());
            }
            if (ns > worstNs) worstNs = ns, worst = {x1, y1, x2, y2};
        }
    return worst;
}

void BM_CaleMatchFullHardWorstPair(benchmark::State& state) {
    RuleBoard rb;
    MakeCube& mc = rb.mc();
    FullBoard(rb.grids(), true);
    const Pair p = SlowestPair(mc, rb.grids());
    int r = 0;
    for (auto _ : state) {
        r = mc.CaleMatch(p.y2, p.x2, p.y1, p.x1);
        benchmark::DoNotOptimize(r);
    }
    state.counters["result"] = r;
    state.counters["x1"] = p.x1;
    state.counters["y1"] = p.y1;
    state.counters["x2"] = p.x2;
    state.counters["y2"] = p.y2;
}
BENCHMARK(BM_CaleMatchFullHardWorstPair);

void BM_CheckEnPairAmount(benchmark::State& state) {
    RuleBoard rb;
    MakeCube& mc = rb.mc();
    FullBoard(rb.grids(), state.range(0) != 0);
    int n = 0;
    for (auto _ : state) {
        n = mc.CheckEnPairAmount();
        benchmark::DoNotOptimize(n);
    }
    state.counters["pairs"] = n;
}
BENCHMARK(BM_CheckEnPairAmount)->Arg(0)->Arg(1)->ArgName("hard");

void BM_BfsPairCount(benchmark::State& state) {
    RuleBoard rb;
    FullBoard(rb.grids(), state.range(0) != 0);
    int n = 0;
    for (auto _ : state) {
        n = pairs::CountGreedy(rb.grids()).count;
        benchmark::DoNotOptimize(n);
    }
    state.counters["pairs"] = n;
}
BENCHMARK(BM_BfsPairCount)->Arg(0)->Arg(1)->ArgName("hard");

// The last two tiles walled apart: every one of the 50 re-deals finds no pair.
void BM_ReshuffleProcWorstCase(benchmark::State& state) {
    eng::HeadlessApp app;
    app.engine().log().capture = false;
    RegisterBoardTemplates(app.engine());
    BuildBoardSceneContent(app.engine());
    app.step();
    MakeCube* board = app.engine().findBehaviour<MakeCube>();
    app.engine().sendMessage("Scripts", "StartNewLevel", 0);
    app.stepSeconds(1.2f);
    MakeCubeShared& grids = SharedState(app.engine()).MakeCube;
    for (auto& col : grids.childCubeObjIdx)
        col.fill(-1);
    for (int x = 1; x < grids.DefMaxX; ++x)
        for (int y = 1; y < grids.DefMaxY; ++y)
            grids.childCubeObjIdx[x][y] = cell::ObstacleCode(x, y);
    grids.childCubeObjIdx[2][5] = 1;
    grids.childCubeObjIdx[6][4] = 2;
    grids.childCubeObjType[2][5] = grids.childCubeObjType[6][4] = 0;
    int n = -1;
    for (auto _ : state) {
        n = board->ReshuffleProc();
        benchmark::DoNotOptimize(n);
    }
    state.counters["pairs"] = n;
}
BENCHMARK(BM_ReshuffleProcWorstCase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
