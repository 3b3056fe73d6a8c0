// What twinpath-sim prints: one JSON line per game and the summary of a run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/sim/SimSession.h"

namespace sim {

struct GameRecord {
    int index = 0;
    uint64_t seed = 0;
    GameStats stats;
};

struct Summary {
    int games = 0, finished = 0, boards = 0, autoRedeals = 0, deadEnds = 0;
    int failures = 0, violations = 0;
    long long frames = 0;
    float median = 0, p10 = 0, p90 = 0;  // game clock of the finished games, to 0.1 s
};

// The summary of games as they come, one at a time: it keeps the counts and, for the times, how
// many finished games took each tenth of a second, not the games themselves.
class Tally {
  public:
    void add(const GameRecord& g);
    Summary summary() const;

  private:
    Summary s_;
    std::map<long, int> clockTenths_;  // game clock in tenths of a second -> finished games
};

Summary Summarise(const std::vector<GameRecord>& games);
// Nearest-rank percentile (0..100) of sorted values; 0 for none.
float Percentile(const std::vector<float>& sorted, float p);

std::string JsonLine(const GameRecord& g);
std::string SummaryText(const Summary& s, float fps, double wallSeconds);
// "m:ss.s" of a time in seconds.
std::string Clock(float seconds);

}  // namespace sim
