// The statistics of each mode, kept in the records store beside the records: games started and
// finished, the best time, and the times and dates of the latest finished games (the median of
// the last 20 is worked out from them). A finished game's statistics are part of the one change
// that stores the game (StoreFinishedGame); a started game is one change of its own; a reset is
// one change that sets every statistic back to none, so the generation before it keeps them.
#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/PrefsChange.h"

namespace stats {

inline constexpr int kModes = 2;
// The latest finished games whose times are kept; the median is taken of these.
inline constexpr int kKept = 20;
// The latest finished games the panel lists with their dates.
inline constexpr int kListed = 10;

struct FinishedTime {
    float time = 0;  // seconds
    int date = 0;    // YYYYMMDD, 0 when unknown
};

struct ModeStatistics {
    int started = 0;
    int finished = 0;
    float best = 0;                    // seconds; 0 before any finished game
    std::vector<FinishedTime> latest;  // newest first, at most kKept
    // The median of the kept times (the mean of the middle two of an even count); 0 for none.
    float median() const;
};

ModeStatistics Read(const eng::PrefsValues& stored, int mode);
// What a game that ended adds, and what a game that started adds.
void AddFinished(eng::PrefsValues& stored, int mode, float time, int date);
void AddStarted(eng::PrefsValues& stored, int mode);
// Every statistic of both modes back to none (the records are not statistics and stay).
void Clear(eng::PrefsValues& stored);

eng::PrefsChange StartedGame(int mode);
eng::PrefsChange ClearAll();

// 20261231 for the last day of 2026; "2026-12-31" for that number, "" for 0.
int DateNumber(const eng::Date& date);
std::string DateText(int date);

}  // namespace stats
