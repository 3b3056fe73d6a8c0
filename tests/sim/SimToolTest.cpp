// twinpath-sim: its command line, its figures, and the promise that a seed names its games.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "state/GameState.h"
#include "tests/support/GameFixture.h"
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

// The program itself, run by the shell with `env` before it: its exit status, standard output
// and standard error.
struct SimRun {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(FILE* f) {
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    return out;
}

SimRun RunSim(const std::string& args, const std::string& env = "") {
    char errPath[] = "/tmp/tp_sim_err_XXXXXX";
    const int fd = mkstemp(errPath);
    EXPECT_GE(fd, 0);
    close(fd);
    SimRun r;
    FILE* p = popen((env + " " + TP_SIM_TOOL + " " + args + " 2>" + errPath).c_str(), "r");
    r.out = ReadAll(p);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::unique_ptr<FILE, int (*)(FILE*)> err(fopen(errPath, "r"), fclose);
    r.err = ReadAll(err.get());
    unlink(errPath);
    return r;
}

TEST(SimTool, JsonLinesDoNotDependOnTheJobs) {
    const SimRun one = RunSim("--games 6 --mode both --seed 5 --fps 30 --jobs 1 --json");
    const SimRun many = RunSim("--games 6 --mode both --seed 5 --fps 30 --jobs 4 --json");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(many.status, 0);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 6);
    EXPECT_EQ(one.out.rfind("{\"game\":0,", 0), 0u);
    EXPECT_NE(one.out.find("\"mode\":\"hard\""), std::string::npos);
    EXPECT_NE(RunSim("--games many").status, 0);
}

// The ad settings are read once for the whole run, not once per game: a refused file is
// reported once, and the games play on with the defaults.
TEST(SimTool, ReadsTheAdSettingsOnce) {
    const SimRun r =
        RunSim("--games 3 --jobs 2 --fps 30 --no-progress", "TWINPATH_AD_CONFIG=/dev/zero");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "twinpath-sim: ad settings /dev/zero: not a regular file; the file is ignored\n");
    EXPECT_NE(r.out.find("games finished        3 of 3"), std::string::npos) << r.out;
}

TEST(SimSession, PlaysWithTheAdSettingsItIsGiven) {
    gametest::TempDir dir;
    const std::string conf = dir.file("ads.conf");
    std::ofstream(conf) << "AD_BANNER_ID = from-the-file\n";
    setenv("TWINPATH_AD_CONFIG", conf.c_str(), 1);
    sim::SessionOptions o;
    o.adSettings.bannerId = "given";
    sim::Session s(o);
    unsetenv("TWINPATH_AD_CONFIG");
    EXPECT_EQ(SharedState(s.engine()).StartScript.AD_BANNER_ID, "given");
}

}  // namespace
