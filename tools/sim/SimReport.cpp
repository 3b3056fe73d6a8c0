/*
 * Sums up games and formats the results as text. Records go one by one into a Tally, which adds to
 * its counts and to a histogram of finish times, so a record can be dropped once added; summary()
 * then works out the percentiles from the histogram, and SummaryText lays the result out.
 * Summarise takes the same path for a whole vector. JsonLine stands apart from this and needs just
 * one record.
 */
#include "tools/sim/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {

namespace {

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

namespace {

// The 1-based nearest rank of percentile p (0..100) among n > 0 values.
size_t NearestRank(float p, size_t n) {
    // The median of 5 values gives ceil(2.5), rank 3. The clamp lifts the rank 0 of p = 0 to 1 and
    // stops float rounding from passing n. It needs n of at least 1, so callers deal with the
    // empty case first.
    size_t rank = static_cast<size_t>(std::ceil(p / 100.0f * static_cast<float>(n)));
    return std::clamp<size_t>(rank, 1, n);
}

}  // namespace

// The values must be in ascending order, which isn't checked. For {10, 20, 30, 40} and p = 50 the
// rank is 2, so the result is 20.
float Percentile(const std::vector<float>& sorted, float p) {
    if (sorted.empty()) return 0;
    return sorted[NearestRank(p, sorted.size()) - 1];
}

void Tally::add(const GameRecord& g) {
    const GameStats& st = g.stats;
    ++s_.games;
    s_.boards += st.boards;
    s_.autoRedeals += st.autoRedeals;
    s_.deadEnds += st.deadEnds;
    s_.frames += st.frames;
    s_.violations += static_cast<int>(st.violations.size());
    if (!st.failure.empty()) ++s_.failures;
    if (st.finished) {
        // Raised together with the histogram, so the histogram's counts add up to s_.finished;
        // summary() relies on that. Unfinished games still add to the boards and frames but not to
        // the times.
        ++s_.finished;
        ++clockTenths_[std::lround(st.clock * 10)];
    }
}

Summary Tally::summary() const {
    // The nearest-rank percentile of the times rounded to tenths is the rounded percentile of
    // the times (rounding keeps their order), which is all the summary prints of them.
    Summary s = s_;
    // Walks the times in ascending order, as the map keeps them, until enough games have been
    // seen. With one game at 600 tenths, two at 650 and one at 700, the median has rank 2; seen
    // goes 1, 3, and the result is 65.0. The percentiles go into a copy, so more games can be
    // added afterwards.
    auto percentile = [&](float p) {
        if (s.finished == 0) return 0.0f;
        const size_t rank = NearestRank(p, static_cast<size_t>(s.finished));
        size_t seen = 0;
        for (const auto& [tenths, n] : clockTenths_)
            if ((seen += static_cast<size_t>(n)) >= rank) return static_cast<float>(tenths) / 10.0f;
        return 0.0f;
    };
    s.median = percentile(50);
    s.p10 = percentile(10);
    s.p90 = percentile(90);
    return s;
}

Summary Summarise(const std::vector<GameRecord>& games) {
    Tally t;
    for (const GameRecord& g : games)
        t.add(g);
    return t.summary();
}

// Rounds to tenths before splitting, so a carry reaches the minutes: 59.96 becomes 600 tenths and
// prints "1:00.0", not "0:60.0".
std::string Clock(float seconds) {
    int tenths = static_cast<int>(std::lround(seconds * 10));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return buf;
}

// The line comes without a newline at its end, which is left to the caller.
std::string JsonLine(const GameRecord& g) {
    const GameStats& s = g.stats;
    std::string out =
        "{\"game\":" + std::to_string(g.index) + ",\"seed\":" + std::to_string(g.seed) +
        ",\"mode\":\"" + (s.mode == 1 ? "hard" : "easy") +
        "\",\"finished\":" + (s.finished ? "true" : "false") +
        ",\"boards\":" + std::to_string(s.boards) +
        ",\"auto_redeals\":" + std::to_string(s.autoRedeals) +
        ",\"dead_ends\":" + std::to_string(s.deadEnds) + ",\"pairs\":" + std::to_string(s.pairs) +
        ",\"taps\":" + std::to_string(s.taps) + ",\"frames\":" + std::to_string(s.frames) +
        ",\"game_time\":" + Fixed(s.clock, 3) + ",\"failure\":" + JsonString(s.failure) +
        ",\"violations\":[";
    for (size_t i = 0; i < s.violations.size(); ++i)
        out += (i ? "," : "") + JsonString(s.violations[i]);
    return out + "]}";
}

std::string SummaryText(const Summary& s, float fps, double wallSeconds) {
    std::string out;
    // Values start at column 22, or one space after a longer label: "game time at 60 fps" has 19
    // characters and gets 3 spaces, "game time at 59.94 fps" has 22 and gets 1.
    auto line = [&](const std::string& label, const std::string& value) {
        out += label + std::string(label.size() < 22 ? 22 - label.size() : 1, ' ') + value + "\n";
    };
    line("games finished", std::to_string(s.finished) + " of " + std::to_string(s.games));
    line("boards", std::to_string(s.boards));
    line("automatic re-deals", std::to_string(s.autoRedeals));
    line("dead ends", std::to_string(s.deadEnds) + " (boards where 50 re-deals found no pair)");
    line("game time at " + Fixed(fps, fps == std::floor(fps) ? 0 : 2) + " fps",
         "median " + Clock(s.median) + ", p10 " + Clock(s.p10) + ", p90 " + Clock(s.p90));
    line("frames", std::to_string(s.frames));
    // A wall time of 0 prints a rate of 0 instead of dividing by it.
    line("games per second", Fixed(wallSeconds > 0 ? s.games / wallSeconds : 0, 2) + " (" +
                                 Fixed(wallSeconds, 1) + " s)");
    if (s.failures > 0) line("failed games", std::to_string(s.failures));
    if (s.violations > 0) line("rule violations", std::to_string(s.violations));
    return out;
}

}  // namespace sim
