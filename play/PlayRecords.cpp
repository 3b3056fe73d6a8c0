// Records and the sound setting in the preferences store. This file is the one place that forms
// the keys.
#include <algorithm>
#include <climits>

#include "play/ClockText.h"
#include "play/FinishedGame.h"
#include "play/PlayScript.h"
#include "play/Statistics.h"

namespace {

std::string CountKey(int rei) {
    return "RecordCount" + std::to_string(PlayScript::GameType) + "_" + std::to_string(rei);
}
std::string TimeKey(int rei) {
    return "RecordTime" + std::to_string(PlayScript::GameType) + "_" + std::to_string(rei);
}

// The longest time the clock can show, with room to spare: its milliseconds must fit a 64-bit
// count.
constexpr float kLongestTime = static_cast<float>(LLONG_MAX / 1000 / 2);

// The mode's count as the records read it: 2000 or more reads as 1999.
int StoredCount(const eng::PrefsValues& p, int rei) {
    return std::min(p.getInt(CountKey(rei)), 1999);
}

// The mode's best time as the records read it: a negative one is none, and so is one that no
// clock could have measured.
float StoredBest(const eng::PrefsValues& p, int rei) {
    float t = p.getFloat(TimeKey(rei));
    return t < 0 || t > kLongestTime ? 0 : t;
}

}  // namespace

void PlayScript::ReadRecord(int rei) {
    const eng::PrefsStore& prefs = engine().prefs();
    RecordCount = StoredCount(prefs, rei);
    RecordTime = StoredBest(prefs, rei);
    RecordTimeFormatted = FormatClock(RecordTime);
}

RecordsAfterGame RecordsAfter(const FinishedGame& game, const eng::PrefsValues& stored) {
    RecordsAfterGame after;
    const int all = stored.getInt("RecordAllCount");
    // Clamped before adding, so a damaged huge count cannot overflow.
    after.allCount = all < 0 ? 1 : std::min(all, 19998) + 1;
    after.modeCount = StoredCount(stored, game.mode) + 1;
    // The very first game finished on the device never sets a best time; a stored best below
    // 10 s counts as none and is replaced by any finished game.
    const float best = StoredBest(stored, game.mode);
    after.newBest = after.allCount >= 2 && (game.time < best || best < 10);
    return after;
}

eng::PrefsChange StoreFinishedGame(const FinishedGame& game) {
    return eng::PrefsChange("a finished game", game,
                            [](const FinishedGame& g, eng::PrefsValues& p) {
                                const RecordsAfterGame after = RecordsAfter(g, p);
                                p.setInt("RecordAllCount", after.allCount);
                                p.setInt(CountKey(g.mode), after.modeCount);
                                if (after.newBest) p.setFloat(TimeKey(g.mode), g.time);
                                stats::AddFinished(p, g.mode, g.time, g.date);
                            });
}

void PlayScript::WriteRecord(int rei) {
    if (RecordCount <= 999998) RecordCount += 1;
    // One finished game is one change of the store, worked out on the records stored when it is
    // written: a game that another copy of the game finished meanwhile keeps its count, and the
    // better of the two best times stays. Whether this game shows a new best is decided here,
    // from the records as they read now, not from when the store gets to write.
    const FinishedGame game{rei, CurrentRunTime, stats::DateNumber(engine().system().date)};
    eng::PrefsStore& prefs = engine().prefs();
    NewBestTime = RecordsAfter(game, prefs).newBest;
    prefs.update(StoreFinishedGame(game));
}

void PlayScript::ReadSetting() {
    Shared().MenuScript.SelSoundFlag = engine().prefs().getInt("SelSound") != 1;
}

void PlayScript::WriteSetting() {
    if (!ChangeSettingFlag) return;
    engine().prefs().setInt("SelSound", Shared().MenuScript.SelSoundFlag ? 0 : 1);
}
