// twinpath-sim: its command line, its figures, and the promise that a seed names its games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "state/GameState.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Program.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimSession.h"

namespace {

// Each refused command line must also leave an error text, not just an empty result. The long seed
// is the largest 64-bit unsigned number, so it checks the upper end of the range.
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
        // The empty command line has no args[0] to name in the message, hence the "(none)".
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
    // Mode 1 is hard and 0 is easy. With "both" the mode depends on the game's number: game 0 is
    // easy, game 1 hard.
    EXPECT_EQ(sim::ModeOfGame(*o, 0), 1);
    o->mode = "both";
    EXPECT_EQ(sim::ModeOfGame(*o, 0), 0);
    EXPECT_EQ(sim::ModeOfGame(*o, 1), 1);
    // The seed of a game depends on both the run's seed and the game's number, so neither the
    // games of one run nor the same game of two runs share a seed here.
    EXPECT_NE(sim::SeedOfGame(1, 0), sim::SeedOfGame(1, 1));
    EXPECT_NE(sim::SeedOfGame(1, 0), sim::SeedOfGame(2, 0));
}

// The dead end has clock 0 and must stay out of the time figures: counted in, it would pull p10
// down to 0. The nine finished clocks are 10 to 90, so the median is 50. The 10% and 90% marks
// fall on clocks that were really played, 10 and 90, where interpolating between neighbours would
// give 18 and 82.
TEST(SimReport, SummaryFigures) {
    std::vector<sim::GameRecord> games(10);
    for (int i = 0; i < 10; ++i) {
        auto& s = games[static_cast<size_t>(i)].stats;
        s.finished = i < 9;  // the last one ended in a dead end
        s.deadEnds = i == 9;
        // The clocks fall as the index rises, so figures taken without sorting would come out the
        // wrong way round.
        s.clock = static_cast<float>(10 * (9 - i));  // 90, 80, ... 10 for the finished ones
        s.boards = 3;
        // Odd indexes get one redeal each, five in all. The game at index 9 is among them, so
        // redeals and boards are summed over unfinished games too.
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
    // 125.04 s is 2 minutes and 5.04 s, shown to a tenth with the seconds padded to two digits.
    EXPECT_EQ(sim::Clock(125.04f), "2:05.0");
    EXPECT_EQ(sim::Percentile({}, 50), 0);
}

TEST(SimSession, TheSameSeedPlaysTheSameGame) {
    // Each call builds its own session, so nothing can carry over from one game to the next and
    // the seed and mode alone decide the result.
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
        // Compared exactly, not within a tolerance: the same seed has to give the same float.
        EXPECT_EQ(a.clock, b.clock);
        EXPECT_EQ(a.pairs, b.pairs);
        EXPECT_EQ(a.taps, b.taps);
        // Two different games could happen to take equally many frames, so this check depends on
        // the seeds chosen above.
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
    // Plays until the first pair is gone, which shows that the board is dealt and in play; the
    // limit of 3600 frames keeps a stuck game from hanging the test.
    for (int i = 0; i < 60 * 60 && s.player().pairsRemoved() < 1; ++i) {
        s.player().beforeFrame(s.app().frameTime());
        s.step();
    }
    MakeCube* board = s.engine().findBehaviour<MakeCube>();
    ASSERT_TRUE(board && s.player().pairsRemoved() >= 1);

    // Two tiles of one face, not side by side; every other tile cell emptied.
    auto& idx = SharedState(s.engine()).MakeCube.childCubeObjIdx;
    // References into the shared state: what is written through them below changes the board being
    // played, not a copy.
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
    // Without a match a and b would still be (-1, -1), and the next loop would empty every tile
    // cell.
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
    // The cells were emptied by hand, without the game removing any pair, so the count has to be
    // set to the two tiles left.
    SharedState(s.engine()).PlayScript.CardAmount = 2;
    board->StartCheckEnPairAmountTime = 0.01f;

    // Goes on with the game started above; a new game would deal a fresh board and lose the
    // position built here.
    const sim::GameStats g = s.playStartedGame(0);
    EXPECT_EQ(g.deadEnds, 1);
    // The stuck board is also dealt again once by itself. A dead end is an outcome of play, so the
    // failure text stays empty.
    EXPECT_EQ(g.autoRedeals, 1);
    EXPECT_FALSE(g.finished);
    EXPECT_EQ(g.failure, "");
    EXPECT_EQ(s.engine().sceneName(), "Menu");
}

// The program itself, as a user runs it.
gametest::ProgramRun RunSim(const std::string& args, const std::vector<std::string>& env = {},
                            int interruptAfterLines = 0) {
    std::vector<std::string> argv{TP_SIM_TOOL};
    // The words are split at white space and quotes mean nothing, so an argument with a space in
    // it cannot be passed this way.
    std::istringstream words(args);
    for (std::string w; words >> w;)
        argv.push_back(w);
    return gametest::RunProgram(argv, env, interruptAfterLines);
}

std::string FirstLine(const std::string& text) {
    // Without a line break, find gives npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
}

// With four jobs the games may finish in another order, yet the output must match byte for byte,
// so the lines have to come in the order of the games.
TEST(SimTool, JsonLinesDoNotDependOnTheJobs) {
    const auto one = RunSim("--games 6 --mode both --seed 5 --fps 30 --jobs 1 --json");
    const auto many = RunSim("--games 6 --mode both --seed 5 --fps 30 --jobs 4 --json");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(many.status, 0);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 6);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(one.out.rfind("{\"game\":0,", 0), 0u);
    EXPECT_NE(one.out.find("\"mode\":\"hard\""), std::string::npos);
}

// Every input the program refuses or corrects, with the first line it writes on standard error
// and its exit status. The ad settings are read once for the whole run, not once per game, so
// a refused file is reported once.
TEST(SimTool, RefusesBadInputClearly) {
    // hardware_concurrency may return 0 when the number is unknown; at least one processor is then
    // expected in the message.
    const std::string cpus = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    const struct {
        std::string args;
        std::vector<std::string> env;
        int status;
        std::string firstError;
    } cases[] = {
        {"--games -1",
         {},
         2,
         "twinpath-sim: --games takes a whole number from 0 to 2147483647, not \"-1\""},
        {"--games many",
         {},
         2,
         "twinpath-sim: --games takes a whole number from 0 to 2147483647, not \"many\""},
        {"--games 1e9",
         {},
         2,
         "twinpath-sim: --games takes a whole number from 0 to 2147483647, not \"1e9\""},
        {"--games 3000000000",
         {},
         2,
         "twinpath-sim: --games takes a whole number from 0 to 2147483647, not \"3000000000\""},
        {"--jobs 0",
         {},
         2,
         "twinpath-sim: --jobs takes a whole number from 1 to 2147483647, not \"0\""},
        {"--seed nan",
         {},
         2,
         "twinpath-sim: --seed takes a whole number from 0 to 18446744073709551615, not \"nan\""},
        {"--seed 1e30",
         {},
         2,
         "twinpath-sim: --seed takes a whole number from 0 to 18446744073709551615, not "
         "\"1e30\""},
        {"--fps nan", {}, 2, "twinpath-sim: --fps takes a number from 1 to 1000, not \"nan\""},
        {"--mode medium", {}, 2, "twinpath-sim: --mode is easy, hard or both, not \"medium\""},
        {"--games", {}, 2, "twinpath-sim: --games needs a value"},
        {"--frobnicate", {}, 2, "twinpath-sim: unknown option \"--frobnicate\""},
        {"--games 2 --fps 30 --jobs 100000",
         {},
         0,
         "twinpath-sim: --jobs 100000 is more than the " + cpus + " processors here; " + cpus +
             " games play at once"},
        {"--games 3 --jobs 2 --fps 30",
         {"TWINPATH_AD_CONFIG=/dev/zero"},
         0,
         "twinpath-sim: ad settings /dev/zero: not a regular file; the file is ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Progress output is turned off so that standard error holds just the messages under test.
        const auto r = RunSim("--no-progress " + c.args, c.env);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(FirstLine(r.err), c.firstError);
        if (c.status == 0) {
            // Input that is corrected gives one line of warning and the run still prints its
            // results. A refusal is checked by its first line only.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_NE(r.out.find("games finished"), std::string::npos) << r.out;
        }
    }
    const auto help = RunSim("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(FirstLine(help.out).rfind("usage: twinpath-sim", 0), 0u) << help.out;
}

// Results that cannot be written (a full disk) are a failure that says so, not a run that seems to
// have gone well.
TEST(SimTool, ResultsThatCannotBeWrittenAreAnError) {
    for (const std::string args : {"--games 2 --fps 30 --json", "--games 2 --fps 30"}) {
        SCOPED_TRACE(args);
        // The shell is there for the redirection: each write to /dev/full fails as on a full disk.
        // With exec the program takes the shell's place, so the status is its own.
        const auto r = gametest::RunProgram(
            {"/bin/sh", "-c",
             "exec " + std::string(TP_SIM_TOOL) + " --no-progress " + args + " > /dev/full"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("twinpath-sim: could not write the results to standard output (No "
                             "space left on device)\n"),
                  std::string::npos)
            << r.err;
    }
}

// A run far too long to finish streams its results from the first game on (nothing is kept for
// the whole run), and Ctrl-C ends it with the summary of the games finished so far.
TEST(SimTool, AnInterruptedRunSumsUpTheGamesFinished) {
    // The last argument interrupts the program after five lines. More games may finish before it
    // stops, so the lines are counted and not assumed to be five.
    const auto r = RunSim("--games 1000000000 --jobs 2 --fps 30 --json --no-progress", {}, 5);
    // 128 plus 2, the number of SIGINT: the usual status for a program ended by Ctrl-C.
    EXPECT_EQ(r.status, 130) << r.err;
    const long lines = std::count(r.out.begin(), r.out.end(), '\n');
    EXPECT_GE(lines, 5);
    const std::string n = std::to_string(lines);
    EXPECT_EQ(FirstLine(r.err), "twinpath-sim: interrupted after " + n + " of 1000000000 games");
    // The summary counts against the games finished, not those asked for: with 7 lines it says 7
    // of 7, while the message above says 7 of 1000000000.
    EXPECT_NE(r.err.find("games finished        " + n + " of " + n + "\n"), std::string::npos)
        << r.err;
}

TEST(SimSession, PlaysWithTheAdSettingsItIsGiven) {
    gametest::TempDir dir;
    const std::string conf = dir.file("ads.conf");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // session is built.
    std::ofstream(conf) << "AD_BANNER_ID = from-the-file\n";
    setenv("TWINPATH_AD_CONFIG", conf.c_str(), 1);
    sim::SessionOptions o;
    o.adSettings.bannerId = "given";
    sim::Session s(o);
    // Taken away again so that later tests in this process do not see the setting. It was there
    // while the session was built, so the check shows that the given id wins over the file's.
    unsetenv("TWINPATH_AD_CONFIG");
    EXPECT_EQ(SharedState(s.engine()).StartScript.AD_BANNER_ID, "given");
}

}  // namespace
