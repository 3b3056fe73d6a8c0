// twinpath-sim: its command line, its figures, and the promise that a seed names its games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimSession.h"

namespace {

TEST(SimOptions, CommandLines) {
    const struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{}, true},
        {{"--mode", "hard", "--games", "5", "--seed", "18446744073709551615", "--fps", "30",
          "--jobs", "3", "--json", "--check", "--records", "0"},
         true},
        {{"--mode", "both"}, true},
        {{"--mode", "medium"}, false},
        {{"--games"}, false},
        {{"--games", "-1"}, false},
        {{"--games", "12x"}, false},
        {{"--jobs", "0"}, false},
        {{"--fps", "0"}, false},
        {{"--fps", "nan"}, false},
        {{"--seed", "-3"}, false},
        {{"--frobnicate"}, false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = sim::ParseSimOptions(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "(none)" : c.args[0]) << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    auto o = sim::ParseSimOptions({"--mode", "hard", "--games", "5", "--fps", "30", "--jobs", "3"},
                                  error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->games, 5);
    EXPECT_EQ(o->jobs, 3);
    EXPECT_FLOAT_EQ(o->fps, 30);
    EXPECT_EQ(sim::ModeOfGame(*o, 0), 1);
    o->mode = "both";
    EXPECT_EQ(sim::ModeOfGame(*o, 0), 0);
    EXPECT_EQ(sim::ModeOfGame(*o, 1), 1);
    EXPECT_NE(sim::SeedOfGame(1, 0), sim::SeedOfGame(1, 1));
    EXPECT_NE(sim::SeedOfGame(1, 0), sim::SeedOfGame(2, 0));
}

TEST(SimReport, SummaryFigures) {
    std::vector<sim::GameRecord> games(10);
    for (int i = 0; i < 10; ++i) {
        auto& s = games[static_cast<size_t>(i)].stats;
        s.finished = i < 9;  // the last one ended in a dead end
        s.deadEnds = i == 9;
        s.clock = static_cast<float>(10 * (9 - i));  // 90, 80, ... 10 for the finished ones
        s.boards = 3;
        s.autoRedeals = i % 2;
    }
    const sim::Summary s = sim::Summarise(games);
    EXPECT_EQ(s.games, 10);
    EXPECT_EQ(s.finished, 9);
    EXPECT_EQ(s.deadEnds, 1);
    EXPECT_EQ(s.boards, 30);
    EXPECT_EQ(s.autoRedeals, 5);
    EXPECT_FLOAT_EQ(s.median, 50);
    EXPECT_FLOAT_EQ(s.p10, 10);
    EXPECT_FLOAT_EQ(s.p90, 90);
    EXPECT_EQ(sim::Clock(125.04f), "2:05.0");
    EXPECT_EQ(sim::Percentile({}, 50), 0);
}

TEST(SimSession, TheSameSeedPlaysTheSameGame) {
    auto play = [](uint64_t seed, int mode) {
        sim::SessionOptions o;
        o.seed = seed;
        o.fps = 30;
        sim::Session s(o);
        return s.playGame(mode);
    };
    for (int mode : {0, 1}) {
        const sim::GameStats a = play(11, mode), b = play(11, mode), c = play(12, mode);
        ASSERT_TRUE(a.finished) << a.failure;
        EXPECT_EQ(a.boards, mode == 1 ? 4 : 3);
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.clock, b.clock);
        EXPECT_EQ(a.pairs, b.pairs);
        EXPECT_EQ(a.taps, b.taps);
        EXPECT_NE(a.frames, c.frames) << "another seed, another game";
    }
}

// A board left with two tiles that cannot meet: the session counts the dead end, leaves the game
// by the top panel's Home and is back in the menu.
TEST(SimSession, ADeadEndIsCountedAndLeftByHome) {
    sim::SessionOptions o;
    sim::Session s(o);
    std::string failure;
    ASSERT_TRUE(s.startGame(0, failure)) << failure;
    for (int i = 0; i < 60 * 60 && s.player().pairsRemoved() < 1; ++i) {
        s.player().beforeFrame(s.app().frameTime());
        s.step();
    }
    MakeCube* board = s.engine().findBehaviour<MakeCube>();
    ASSERT_TRUE(board && s.player().pairsRemoved() >= 1);

    // Two tiles of one face, not side by side; every other tile cell emptied.
    auto& idx = SharedState(s.engine()).MakeCube.childCubeObjIdx;
    auto& type = SharedState(s.engine()).MakeCube.childCubeObjType;
    std::vector<std::pair<int, int>> tiles;
    for (int x = 0; x < MakeCube::GridSide; ++x)
        for (int y = 0; y < MakeCube::GridSide; ++y)
            if (SharedState(s.engine()).MakeCube.IsTileCell(x, y)) tiles.push_back({x, y});
    std::pair<int, int> a{-1, -1}, b{-1, -1};
    for (auto& p : tiles)
        for (auto& q : tiles)
            if (a.first < 0 && p < q && type[p.first][p.second] == type[q.first][q.second] &&
                std::abs(p.first - q.first) + std::abs(p.second - q.second) > 1) {
                a = p;
                b = q;
            }
    ASSERT_GE(a.first, 0);
    for (auto& p : tiles)
        if (p != a && p != b) idx[p.first][p.second] = -1;
    // Walled in by obstacles on every side.
    for (auto c : {a, b})
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int x = c.first + dx, y = c.second + dy;
            if (x >= 0 && y >= 0 && !SharedState(s.engine()).MakeCube.IsTileCell(x, y))
                idx[x][y] = cell::ObstacleCode(x, y);
        }
    SharedState(s.engine()).PlayScript.CardAmount = 2;
    board->StartCheckEnPairAmountTime = 0.01f;

    const sim::GameStats g = s.playStartedGame(0);
    EXPECT_EQ(g.deadEnds, 1);
    EXPECT_EQ(g.autoRedeals, 1);
    EXPECT_FALSE(g.finished);
    EXPECT_EQ(g.failure, "");
    EXPECT_EQ(s.engine().sceneName(), "Menu");
}

// The program itself: JSON lines in game order, the same ones with one job or several.
std::string RunSim(const std::string& args, int& status) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(
        popen((std::string(TP_SIM_TOOL) + " " + args + " 2>/dev/null").c_str(), "r"), pclose);
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p.get())) > 0;)
        out.append(buf, n);
    status = pclose(p.release());
    return out;
}

TEST(SimTool, JsonLinesDoNotDependOnTheJobs) {
    int s1 = -1, s2 = -1, bad = -1;
    const std::string one = RunSim("--games 6 --mode both --seed 5 --fps 30 --jobs 1 --json", s1);
    const std::string many = RunSim("--games 6 --mode both --seed 5 --fps 30 --jobs 4 --json", s2);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(s2, 0);
    EXPECT_EQ(one, many);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 6);
    EXPECT_EQ(one.rfind("{\"game\":0,", 0), 0u);
    EXPECT_NE(one.find("\"mode\":\"hard\""), std::string::npos);
    RunSim("--games many", bad);
    EXPECT_NE(bad, 0);
}

}  // namespace
