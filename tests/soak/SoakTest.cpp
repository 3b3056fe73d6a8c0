// Whole games of both modes, one after another on long-lived apps (one per thread), with the
// board's rules checked after every frame and the objects counted at every visit to the menu.
// TP_SOAK_GAMES sets the number of games, easy and hard in turn (a short run by default),
// TP_SOAK_JOBS the threads, TP_SOAK_SEED the seed of the first thread's app.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "tools/sim/SimSession.h"

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

struct Totals {
    int games = 0, finished = 0, deadEndGames = 0, boards = 0, redeals = 0;
    long long frames = 0;
    std::vector<std::string> problems;  // failures and broken rules, with where they happened
    int problemCount = 0;
    std::mutex m;

    void add(int thread, int game, const sim::GameStats& s) {
        std::lock_guard<std::mutex> lock(m);
        ++games;
        finished += s.finished;
        deadEndGames += s.deadEnds > 0;
        boards += s.boards;
        redeals += s.autoRedeals;
        frames += s.frames;
        if (games % 1000 == 0)
            std::cerr << "[ soak ] " << games << " games, " << problemCount << " problems so far\n";
        const std::string where = "thread " + std::to_string(thread) + ", game " +
                                  std::to_string(game) + (s.mode ? " (hard)" : " (easy)") + ": ";
        std::vector<std::string> lines = s.violations;
        if (!s.failure.empty()) lines.push_back(s.failure);
        for (const auto& l : lines) {
            ++problemCount;
            if (problems.size() < 30) problems.push_back(where + l);
        }
    }
};

TEST(Soak, WholeGamesKeepTheBoardRulesAndLeaveNothingBehind) {
    const int total = EnvInt("TP_SOAK_GAMES", 30);
    const int jobs = std::min(
        total, EnvInt("TP_SOAK_JOBS",
                      static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))));
    const int seed = EnvInt("TP_SOAK_SEED", 9000);
    Totals t;
    std::atomic<int> next{0};
    std::vector<int> menuVisits(static_cast<size_t>(jobs)), played(static_cast<size_t>(jobs));
    auto worker = [&](int j) {
        sim::SessionOptions o;
        o.seed = static_cast<uint64_t>(seed + j);
        o.checkInvariants = true;
        o.recordAllCount = 0;  // a new device: the first easy game has the introductory maps
        sim::Session session(o);
        for (int i; (i = next++) < total;) {
            t.add(j, i, session.playGame(i % 2));
            ++played[static_cast<size_t>(j)];
        }
        menuVisits[static_cast<size_t>(j)] = session.menuVisits();
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(worker, j);
    for (auto& th : threads)
        th.join();

    std::cout << "[ soak ] " << t.games << " games on " << jobs << " threads: " << t.finished
              << " finished, " << t.deadEndGames << " ended in a dead end, " << t.boards
              << " boards, " << t.redeals << " automatic re-deals, " << t.frames << " frames, "
              << t.problemCount << " problems\n";
    std::string shown;
    for (const auto& p : t.problems)
        shown += "  " + p + "\n";
    EXPECT_EQ(t.problemCount, 0) << shown;
    EXPECT_EQ(t.games, total);
    EXPECT_EQ(t.finished + t.deadEndGames, total);
    // Every game went back to the menu, so the leftover count was taken after each one.
    for (int j = 0; j < jobs; ++j)
        EXPECT_EQ(menuVisits[static_cast<size_t>(j)], played[static_cast<size_t>(j)] + 1)
            << "thread " << j;
}

}  // namespace
