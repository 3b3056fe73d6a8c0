// Board speed: the path search and the pair count, each beside a breadth-first yardstick timed
// right after it (the pair count beside a breadth-first flood from every first tile, one pair
// check beside the breadth-first search of that pair), on full boards and on boards half played;
// whether the board and the yardstick agree on every board measured; and the automatic reshuffle
// in its worst case. After the detailed benchmarks the figures are printed as one table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "board/PairFinder.h"
#include "platform/headless/Headless.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kSide = MakeCubeShared::GridSide;

// A board controller on an engine of its own: created, not started, with the grids it searches.
struct RuleBoard {
    eng::HeadlessApp app;
    MakeCube& board = app.engine().createObject("Scripts")->addComponent<MakeCube>();
    MakeCube& mc() { return board; }
    MakeCubeShared& grids() { return SharedState(app.engine()).MakeCube; }
};

// A full board as the maps with 52 or 86 tiles make it: every map cell a tile except the four
// obstacles; faces dealt in pairs of pairs and shuffled with a fixed seed.
void FullBoard(MakeCubeShared& board, bool hard, unsigned seed = 7) {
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
    std::mt19937 rng(seed);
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

int TileCount(const MakeCubeShared& board) {
    int n = 0;
    for (int y = 0; y < board.DefMaxY; ++y)
        for (int x = 0; x < board.DefMaxX; ++x)
            n += board.IsTileCell(x, y) ? 1 : 0;
    return n;
}

// Takes away the pair the board's count found first, as a removal does to the grids. False when
// the board has no pair left.
bool RemoveFirstPair(MakeCube& mc, MakeCubeShared& board) {
    if (mc.CheckEnPairAmount() == 0) return false;
    for (auto [x, y] :
         {std::pair{mc.enPairHitX1, mc.enPairHitY1}, {mc.enPairHitX2, mc.enPairHitY2}}) {
        board.childCubeObjIdx[x][y] = cell::Empty;
        board.childCubeObjType[x][y] = 0;
    }
    return true;
}

// The full board played until half its tiles are gone, always taking the first pair found.
void MidGameBoard(MakeCube& mc, MakeCubeShared& board, bool hard) {
    FullBoard(board, hard);
    const int half = TileCount(board) / 2;
    while (TileCount(board) > half && RemoveFirstPair(mc, board)) {
    }
}

// ---- The yardstick: a textbook breadth-first flood ----

struct FloodCount {
    int count = 0;
    pairs::Pair first{{-1, -1}, {-1, -1}};
};

// Every tile that a path of at most three segments from the tile in `a` reaches: a breadth-first
// flood over (cell, heading) inside the map and its frame, the search of pairs::Connects run on
// until its queue is empty, with its queue in storage of its own. A step straight on costs no
// segment and goes to the front of the queue, so states come out in order of their segments;
// a tile that a step runs into is reached.
void Flood(const MakeCubeShared& board, pairs::Cell a, std::array<bool, kSide * kSide>& reached) {
    static constexpr int dx[4] = {1, -1, 0, 0};
    static constexpr int dy[4] = {0, 0, 1, -1};
    const int maxX = board.DefMaxX, maxY = board.DefMaxY;
    // Only the columns of the map and its frame are used.
    const int used = (maxX + 1) * kSide;
    std::fill(reached.begin(), reached.begin() + used, false);
    std::array<int8_t, kSide * kSide * 4> segs;  // fewest segments to (cell, heading)
    std::fill(segs.begin(), segs.begin() + used * 4, int8_t{99});
    struct State {
        int8_t x, y, d, s;
    };
    // A double-ended queue in a ring: every (cell, heading) enters it at most four times.
    constexpr int kRing = 1 << 14;
    std::array<State, kRing> ring;
    unsigned head = 0, tail = 0;
    ring[tail++ % kRing] = {static_cast<int8_t>(a.x), static_cast<int8_t>(a.y), -1, 0};
    while (head != tail) {
        const State st = ring[head++ % kRing];
        if (st.d >= 0 && st.s > segs[(st.x * kSide + st.y) * 4 + st.d]) continue;
        for (int d = 0; d < 4; ++d) {
            const int s = st.s + (d == st.d ? 0 : 1);
            if (s > 3) continue;
            const int nx = st.x + dx[d], ny = st.y + dy[d];
            if (nx < 0 || ny < 0 || nx > maxX || ny > maxY) continue;
            if (board.Blocks(nx, ny)) {
                if (board.IsTileCell(nx, ny)) reached[nx * kSide + ny] = true;
                continue;
            }
            int8_t& seen = segs[(nx * kSide + ny) * 4 + d];
            if (seen <= s) continue;
            seen = static_cast<int8_t>(s);
            const State next{static_cast<int8_t>(nx), static_cast<int8_t>(ny),
                             static_cast<int8_t>(d), static_cast<int8_t>(s)};
            if (d == st.d)
                ring[--head % kRing] = next;
            else
                ring[tail++ % kRing] = next;
        }
    }
}

// The board's greedy count (each first tile in board order takes the first free tile of its face
// in board order that it reaches), with one flood from every first tile.
FloodCount CountByFlood(const MakeCubeShared& board) {
    std::array<pairs::Cell, kSide * kSide> tiles;
    int n = 0;
    for (int y = 0; y < board.DefMaxY; ++y)
        for (int x = 0; x < board.DefMaxX; ++x)
            if (board.IsTileCell(x, y)) tiles[n++] = {x, y};
    std::array<bool, kSide * kSide> used{}, reached;
    FloodCount c;
    for (int i = 0; i < n; ++i) {
        if (used[i]) continue;
        Flood(board, tiles[i], reached);
        const int face = board.childCubeObjType[tiles[i].x][tiles[i].y];
        for (int j = 0; j < n; ++j) {
            const pairs::Cell t = tiles[j];
            if (j == i || used[j] || !reached[t.x * kSide + t.y] ||
                board.childCubeObjType[t.x][t.y] != face)
                continue;
            used[i] = used[j] = true;
            if (++c.count == 1) c.first = {tiles[i], t};
            break;
        }
    }
    return c;
}

// ---- Which pair ----

struct Pair {
    int x1, y1, x2, y2;
};

// The `count` pairs of tiles on the board whose searches take longest, slowest first, found by
// timing all.
std::vector<Pair> SlowestPairs(MakeCube& mc, const MakeCubeShared& board, size_t count) {
    std::vector<std::pair<int, int>> tiles;
    for (int y = 1; y < board.DefMaxY; ++y)
        for (int x = 1; x < board.DefMaxX; ++x)
            if (board.IsTileCell(x, y)) tiles.push_back({x, y});
    std::vector<std::pair<double, Pair>> timed;
    for (auto [x1, y1] : tiles)
        for (auto [x2, y2] : tiles) {
            if (x1 == x2 && y1 == y2) continue;
            // The least of five timings of 200 calls, so that noise does not pick the pairs.
            double ns = 1e30;
            for (int rep = 0; rep < 5; ++rep) {
                auto t0 = std::chrono::steady_clock::now();
                for (int k = 0; k < 200; ++k)
                    benchmark::DoNotOptimize(mc.CaleMatch(y2, x2, y1, x1));
                auto t1 = std::chrono::steady_clock::now();
                ns = std::min(ns, std::chrono::duration<double, std::nano>(t1 - t0).count());
            }
            timed.push_back({ns, Pair{x1, y1, x2, y2}});
        }
    std::sort(timed.begin(), timed.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Pair> out;
    for (size_t i = 0; i < count && i < timed.size(); ++i)
        out.push_back(timed[i].second);
    return out;
}

// ---- Detailed benchmarks ----

void BM_CaleMatchFullHardWorstPair(benchmark::State& state) {
    RuleBoard rb;
    MakeCube& mc = rb.mc();
    FullBoard(rb.grids(), true);
    const Pair p = SlowestPairs(mc, rb.grids(), 1).front();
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

void BM_FloodPairCount(benchmark::State& state) {
    RuleBoard rb;
    FullBoard(rb.grids(), state.range(0) != 0);
    int n = 0;
    for (auto _ : state) {
        n = CountByFlood(rb.grids()).count;
        benchmark::DoNotOptimize(n);
    }
    state.counters["pairs"] = n;
}
BENCHMARK(BM_FloodPairCount)->Arg(0)->Arg(1)->ArgName("hard");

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

// ---- The figures, each beside its yardstick ----

constexpr int kRepetitions = 11;

// Nanoseconds per call of `fn`, over `calls` calls.
double NsPerCall(const std::function<void()>& fn, int calls) {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < calls; ++k)
        fn();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / calls;
}

// Calls of `fn` that last about `batchMs`.
int CallsFor(const std::function<void()>& fn, double batchMs) {
    int calls = 1;
    while (NsPerCall(fn, calls) * calls < batchMs * 1e6 && calls < (1 << 26))
        calls *= 2;
    return calls;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Paired {
    double boardNs, yardstickNs, faster;  // medians over the repetitions
};

// Repetitions of a batch of the board's calls, each followed by a batch of the yardstick's, so
// that both see the same moments of a shared machine; the ratio is taken per repetition.
Paired MeasurePaired(const std::function<void()>& board, const std::function<void()>& yardstick) {
    const int boardCalls = CallsFor(board, 4), yardCalls = CallsFor(yardstick, 4);
    std::vector<double> b, y, r;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        b.push_back(NsPerCall(board, boardCalls));
        y.push_back(NsPerCall(yardstick, yardCalls));
        r.push_back(y.back() / b.back());
    }
    return {Median(b), Median(y), Median(r)};
}

void PrintRow(const char* figure, const Paired& p, double target) {
    std::printf("%-66s %10.1f %12.1f %8.1fx %9s%.0fx  %s\n", figure, p.boardNs, p.yardstickNs,
                p.faster, ">= ", target, p.faster >= target ? "met" : "NOT MET");
}

// The board's count and search against the yardstick on boards played out pair by pair from
// full, easy and hard, with several deals: every count (and its first pair) and the search of
// every two tiles in both orders. Returns the number of answers that differ.
struct Agreement {
    int boards = 0, checks = 0, disagreements = 0;
};
Agreement CheckAgreement() {
    Agreement a;
    for (bool hard : {false, true})
        for (unsigned seed = 1; seed <= 12; ++seed) {
            RuleBoard rb;
            MakeCube& mc = rb.mc();
            MakeCubeShared& board = rb.grids();
            FullBoard(board, hard, seed);
            do {
                ++a.boards;
                const int n = mc.CheckEnPairAmount();
                const FloodCount f = CountByFlood(board);
                const bool sameFirst = f.first.a == pairs::Cell{mc.enPairHitX1, mc.enPairHitY1} &&
                                       f.first.b == pairs::Cell{mc.enPairHitX2, mc.enPairHitY2};
                a.disagreements += (n != f.count || !sameFirst) ? 1 : 0;
                std::vector<pairs::Cell> tiles;
                for (int y = 0; y < board.DefMaxY; ++y)
                    for (int x = 0; x < board.DefMaxX; ++x)
                        if (board.IsTileCell(x, y)) tiles.push_back({x, y});
                for (pairs::Cell t1 : tiles)
                    for (pairs::Cell t2 : tiles) {
                        if (t1 == t2) continue;
                        ++a.checks;
                        const bool ours = mc.CaleMatch(t2.y, t2.x, t1.y, t1.x) >= 1;
                        a.disagreements += ours != pairs::Connects(board, t1, t2) ? 1 : 0;
                    }
            } while (RemoveFirstPair(mc, board));
        }
    return a;
}

int PrintFigures() {
    std::printf(
        "\nboard figures: medians of %d paired repetitions, each batch of the board's calls"
        " followed by one of the yardstick's\n",
        kRepetitions);
    std::printf("%-66s %10s %12s %9s %12s\n", "figure", "board ns", "yardstick ns", "faster",
                "target");
    int sink = 0;
    auto countRow = [&](const char* figure, bool hard, bool midGame, double target) {
        RuleBoard rb;
        MakeCube& mc = rb.mc();
        if (midGame)
            MidGameBoard(mc, rb.grids(), hard);
        else
            FullBoard(rb.grids(), hard);
        const MakeCubeShared& board = rb.grids();
        PrintRow(figure,
                 MeasurePaired([&] { sink += mc.CheckEnPairAmount(); },
                               [&] { sink += CountByFlood(board).count; }),
                 target);
    };
    countRow("pair count, full hard board, vs BFS flood", true, false, 10);
    countRow("pair count, full easy board, vs BFS flood", false, false, 10);
    countRow("pair count, mid-game hard board, vs BFS flood", true, true, 10);
    countRow("pair count, mid-game easy board, vs BFS flood", false, true, 10);
    {
        RuleBoard rb;
        MakeCube& mc = rb.mc();
        FullBoard(rb.grids(), true);
        const MakeCubeShared& board = rb.grids();
        // The slowest pairs vary from run to run by a few nanoseconds, and the yardstick's cost
        // differs more between them; their mean is the steadier figure.
        const std::vector<Pair> slowest = SlowestPairs(mc, board, 10);
        const double n = static_cast<double>(slowest.size());
        Paired worst = MeasurePaired(
            [&] {
                for (const Pair& p : slowest)
                    sink += mc.CaleMatch(p.y2, p.x2, p.y1, p.x1);
            },
            [&] {
                for (const Pair& p : slowest)
                    sink += pairs::Connects(board, {p.x1, p.y1}, {p.x2, p.y2});
            });
        worst.boardNs /= n;
        worst.yardstickNs /= n;
        PrintRow("one pair check, full hard board, its 10 slowest pairs", worst, 15);
        // Every ordered pair of two tiles, one call each; the figure is per check.
        std::vector<pairs::Cell> tiles;
        for (int y = 1; y < board.DefMaxY; ++y)
            for (int x = 1; x < board.DefMaxX; ++x)
                if (board.IsTileCell(x, y)) tiles.push_back({x, y});
        const double checks = static_cast<double>(tiles.size() * (tiles.size() - 1));
        Paired all = MeasurePaired(
            [&] {
                for (pairs::Cell a : tiles)
                    for (pairs::Cell t : tiles)
                        if (!(a == t)) sink += mc.CaleMatch(t.y, t.x, a.y, a.x);
            },
            [&] {
                for (pairs::Cell a : tiles)
                    for (pairs::Cell t : tiles)
                        if (!(a == t)) sink += pairs::Connects(board, a, t);
            });
        all.boardNs /= checks;
        all.yardstickNs /= checks;
        PrintRow("one pair check, full hard board, every two tiles", all, 15);
    }
    benchmark::DoNotOptimize(sink);
    const Agreement a = CheckAgreement();
    std::printf(
        "disagreements with the BFS: %d (pair counts of %d boards played out from full, "
        "and %d pair checks on them)\n",
        a.disagreements, a.boards, a.checks);
    return a.disagreements == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return PrintFigures();
}
