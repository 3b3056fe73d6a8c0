// The command line of twinpath-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
    std::string mode = "easy";  // easy, hard, or both (games alternate, easy first)
    int games = 100;
    uint64_t seed = 1;
    float fps = 60;
    int jobs = 0;  // 0: one per processor
    int records = 1;
    bool json = false;
    bool check = false;
    bool progress = true;
};

// The options, or nothing with a message in `error` ("help" when help was asked for).
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);
std::string SimUsage();

// Games played at once: --jobs (default: one per processor), at most one per processor (a larger
// --jobs is lowered, with a word in `note`) and at most one per game.
int JobsToRun(const SimOptions& o, int processors, std::string& note);
// Mode of game `i` (0 easy, 1 hard).
int ModeOfGame(const SimOptions& o, int i);
// Seed of game `i`: every game has its own, so a game is the same whatever the number of jobs.
uint64_t SeedOfGame(uint64_t seed, int i);

}  // namespace sim
