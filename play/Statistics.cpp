#include "play/Statistics.h"

#include <algorithm>
#include <climits>

#include "platform/NumberText.h"

namespace stats {
namespace {

// Keys: the word, the game type (always 0), "_" and the mode; the kept times and dates also
// "_" and their slot. The slot of the n-th finished game is (n - 1) mod kKept.
std::string Key(const char* word, int mode) {
    return std::string(word) + "0_" + std::to_string(mode);
}
std::string SlotKey(const char* word, int mode, int slot) {
    return Key(word, mode) + "_" + std::to_string(slot);
}

// A count as stored, or 0 for one that no game could have left (negative).
int Count(const eng::PrefsValues& p, const std::string& key) {
    return std::max(p.getInt(key), 0);
}

// The longest time a game may have taken: what the clock can show.
constexpr float kLongest = 1e9f;

bool Plausible(float t) {
    return t > 0 && t < kLongest;
}

bool ValidMode(int mode) {
    return mode >= 0 && mode < kModes;
}

}  // namespace

float ModeStatistics::median() const {
    if (latest.empty()) return 0;
    std::vector<float> t;
    for (const FinishedTime& f : latest)
        t.push_back(f.time);
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

ModeStatistics Read(const eng::PrefsValues& p, int mode) {
    ModeStatistics s;
    if (!ValidMode(mode)) return s;
    s.started = Count(p, Key("StatStarted", mode));
    s.finished = Count(p, Key("StatFinished", mode));
    const float best = p.getFloat(Key("StatBest", mode));
    s.best = Plausible(best) ? best : 0;
    const int kept = std::min(s.finished, kKept);
    for (int i = 0; i < kept; ++i) {
        const int slot = (s.finished - 1 - i) % kKept;
        const float t = p.getFloat(SlotKey("StatTime", mode, slot));
        if (!Plausible(t)) continue;  // changed by hand: passed over
        s.latest.push_back({t, std::max(p.getInt(SlotKey("StatDate", mode, slot)), 0)});
    }
    return s;
}

void AddFinished(eng::PrefsValues& p, int mode, float time, int date) {
    if (!ValidMode(mode) || !Plausible(time)) return;
    const int n = std::min(Count(p, Key("StatFinished", mode)), INT_MAX - 1) + 1;
    p.setInt(Key("StatFinished", mode), n);
    const int slot = (n - 1) % kKept;
    p.setFloat(SlotKey("StatTime", mode, slot), time);
    p.setInt(SlotKey("StatDate", mode, slot), date);
    const float best = p.getFloat(Key("StatBest", mode));
    if (!Plausible(best) || time < best) p.setFloat(Key("StatBest", mode), time);
}

void AddStarted(eng::PrefsValues& p, int mode) {
    if (!ValidMode(mode)) return;
    const std::string key = Key("StatStarted", mode);
    p.setInt(key, std::min(Count(p, key), INT_MAX - 1) + 1);
}

void Clear(eng::PrefsValues& p) {
    // Only what is there is set back: a store that never had a statistic gains none.
    auto zeroInt = [&p](const std::string& k) {
        if (p.hasKey(k)) p.setInt(k, 0);
    };
    auto zeroFloat = [&p](const std::string& k) {
        if (p.hasKey(k)) p.setFloat(k, 0);
    };
    for (int mode = 0; mode < kModes; ++mode) {
        zeroInt(Key("StatStarted", mode));
        zeroInt(Key("StatFinished", mode));
        zeroFloat(Key("StatBest", mode));
        for (int slot = 0; slot < kKept; ++slot) {
            zeroFloat(SlotKey("StatTime", mode, slot));
            zeroInt(SlotKey("StatDate", mode, slot));
        }
    }
}

eng::PrefsChange StartedGame(int mode) {
    return eng::PrefsChange("a started game", mode,
                            [](const int& m, eng::PrefsValues& p) { AddStarted(p, m); });
}

eng::PrefsChange ClearAll() {
    struct Nothing {};
    return eng::PrefsChange("the statistics' reset", Nothing{},
                            [](const Nothing&, eng::PrefsValues& p) { Clear(p); });
}

int DateNumber(const eng::Date& d) {
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return 0;
    return d.year * 10000 + d.month * 100 + d.day;
}

std::string DateText(int date) {
    if (date <= 0 || date > 99991231) return "";
    std::string text;
    eng::AppendDecimal(text, date / 10000, 4);
    text += '-';
    eng::AppendDecimal(text, date / 100 % 100, 2);
    text += '-';
    eng::AppendDecimal(text, date % 100, 2);
    return text;
}

}  // namespace stats
