// Records and the sound setting in the preferences store. This file is the one place that forms
// the keys.
#include <algorithm>

#include "play/PlayScript.h"

namespace {

std::string CountKey(int rei) {
    return "RecordCount" + std::to_string(PlayScript::GameType) + "_" + std::to_string(rei);
}
std::string TimeKey(int rei) {
    return "RecordTime" + std::to_string(PlayScript::GameType) + "_" + std::to_string(rei);
}

}  // namespace

void PlayScript::ReadRecord(int rei) {
    eng::PrefsStore& prefs = engine().prefs();
    RecordCount = prefs.getInt(CountKey(rei));
    if (RecordCount >= 2000) RecordCount = 1999;
    RecordTime = prefs.getFloat(TimeKey(rei));
    if (RecordTime < 0) RecordTime = 0;
    RecordTimeFormatted = FormatClock(RecordTime);
}

void PlayScript::WriteRecord(int rei, bool flag) {
    (void)flag;  // the only caller passes false; it changes nothing
    eng::PrefsStore& prefs = engine().prefs();
    int all = prefs.getInt("RecordAllCount");
    // Clamped before adding, so a damaged huge count cannot overflow.
    int stored = all < 0 ? 1 : std::min(all, 19998) + 1;
    prefs.setInt("RecordAllCount", stored);
    if (RecordCount <= 999998) RecordCount += 1;
    prefs.setInt(CountKey(rei), RecordCount);
    // The very first game finished on the device never sets a best time.
    if (stored < 2) return;
    // A stored best below 10 s counts as none and is replaced by any finished game.
    if (CurrentRunTime < RecordTime || RecordTime < 10)
        prefs.setFloat(TimeKey(rei), CurrentRunTime);
}

void PlayScript::ReadSetting() {
    Shared().MenuScript.SelSoundFlag = engine().prefs().getInt("SelSound") != 1;
}

void PlayScript::WriteSetting() {
    if (!ChangeSettingFlag) return;
    engine().prefs().setInt("SelSound", Shared().MenuScript.SelSoundFlag ? 0 : 1);
}
