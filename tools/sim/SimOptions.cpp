/*
 * Turns the argument strings into a SimOptions and derives from it what a run needs: how many
 * games play at once, and the mode and seed of a given game. Parsing stops at the first argument
 * it can't accept and hands back a message instead of options. The other functions work from their
 * arguments alone and keep no state, so games can be handed out in whatever order and still get
 * the same mode and seed.
 */
#include "tools/sim/SimOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace sim {

namespace {

// The whole string has to be the number: "12" passes, while "12x" stops at the x and fails the end
// test. An empty string, a leading space or plus sign, and a value too large for T fail as well,
// as does a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

std::string SimUsage() {
    return "usage: twinpath-sim [--mode easy|hard|both] [--games N] [--seed S] [--fps F]\n"
           "                    [--jobs J] [--records N] [--json] [--check] [--no-progress]\n"
           "\n"
           "Plays whole games headless with the autoplayer, from the start-up scene through the\n"
           "menu to the final panel and back, and sums them up.\n"
           "  --mode     easy (default), hard, or both (alternating)\n"
           "  --games    number of games (default 100)\n"
           "  --seed     seed of the run (default 1); the same seed plays the same games\n"
           "  --fps      frames per second of game time (default 60)\n"
           "  --jobs     games played at once, each on its own engine (default and most: one per\n"
           "             processor)\n"
           "  --records  finished games the device has stored before (default 1; 0 is a new\n"
           "             device, whose easy games use the introductory maps)\n"
           "  --json     one JSON line per game on standard output, the summary on stderr\n"
           "  --check    check the board's rules after every frame and count what breaks\n"
           "  --no-progress  no progress bar, even on a terminal\n"
           "  --help     this text\n"
           "Results are printed as games finish; Ctrl-C stops the run and prints the summary of\n"
           "the games finished so far.\n";
}

// Options are applied from left to right, so a repeated one overrides the earlier: "--games 5
// --games 9" plays 9. Help counts only if no bad argument comes before it.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop's own ++i then
        // steps past it. The next argument is taken even if it looks like an option: "--mode
        // --json" fails as a bad mode. The reference a still names the option after i has moved.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            error = "help";
            return std::nullopt;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--no-progress") {
            o.progress = false;
        } else if (a == "--mode") {
            if (!value(v)) return std::nullopt;
            if (v != "easy" && v != "hard" && v != "both") {
                error = "--mode is easy, hard or both, not \"" + v + "\"";
                return std::nullopt;
            }
            o.mode = v;
        } else if (a == "--games" || a == "--jobs" || a == "--records") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            // --jobs 0 is refused because 0 in SimOptions means that no number was given; 0 games
            // and 0 records are valid requests.
            const int least = a == "--jobs" ? 1 : 0;
            if (!ParseNumber(v, n) || n < least) {
                error = a + " takes a whole number from " + std::to_string(least) + " to " +
                        std::to_string(std::numeric_limits<int>::max()) + ", not \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--games" ? o.games : a == "--jobs" ? o.jobs : o.records) = n;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed takes a whole number from 0 to " +
                        std::to_string(std::numeric_limits<uint64_t>::max()) + ", not \"" + v +
                        "\"";
                return std::nullopt;
            }
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            float f = 0;
            // Written as a negated range so that "nan", which from_chars reads as a float, is
            // refused too: both comparisons are false for it.
            if (!ParseNumber(v, f) || !(f >= 1 && f <= 1000)) {
                error = "--fps takes a number from 1 to 1000, not \"" + v + "\"";
                return std::nullopt;
            }
            o.fps = f;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

// With 8 processors, no --jobs and 3 games this gives 3; --jobs 12 with 100 games gives 8 and
// fills the note. Otherwise the note is left as it was. A processor count of 0 is treated as 1.
int JobsToRun(const SimOptions& o, int processors, std::string& note) {
    processors = std::max(1, processors);
    int jobs = o.jobs > 0 ? o.jobs : processors;
    if (jobs > processors) {
        note = "--jobs " + std::to_string(jobs) + " is more than the " +
               std::to_string(processors) + " processors here; " + std::to_string(processors) +
               " games play at once";
        jobs = processors;
    }
    // The outer max keeps one job even when --games is 0.
    return std::max(1, std::min(jobs, o.games));
}

int ModeOfGame(const SimOptions& o, int i) {
    if (o.mode == "both") return i % 2;
    return o.mode == "hard" ? 1 : 0;
}

// For one run seed, different game numbers give different results: the odd multiplier and the
// shift and multiply steps can each be undone, so no two inputs meet. Overflow just wraps, as the
// arithmetic is unsigned. Adding 1 to i keeps game 0 of seed 0 from mixing a zero, which would
// stay zero.
uint64_t SeedOfGame(uint64_t seed, int i) {
    // splitmix64 of the run's seed and the game's number.
    uint64_t z = seed + 0x9e3779b97f4a7c15ull * (static_cast<uint64_t>(i) + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace sim
