// The player's settings: sound, vibration, motion and language. Each is kept in the records
// store under a key of its own; a store without the key reads as the default, which plays the
// game as it was before the setting existed.
#pragma once

#include <string>

#include "state/GameState.h"

namespace settings {

// 1 = off, any other value = on (the sound switch's own key, read by the play screen).
inline const std::string kSoundKey = "SelSound";
// 1 = off, any other value = on.
inline const std::string kVibrationKey = "SelVibrate";
// 0 (or anything else) = as the system asks, 1 = reduced, 2 = full.
inline const std::string kMotionKey = "SelMotion";
// 0 (or anything else) = the system's language, 1 = English, 2 = Chinese.
inline const std::string kLanguageKey = "SelLanguage";

enum Motion : int { MotionSystem = 0, MotionReduced = 1, MotionFull = 2, MotionChoices = 3 };
enum Language : int {
    LanguageSystem = 0,
    LanguageEnglish = 1,
    LanguageChinese = 2,
    LanguageChoices = 3
};

inline int Choice(const eng::PrefsValues& prefs, const std::string& key, int choices) {
    const int v = prefs.getInt(key);
    return v >= 0 && v < choices ? v : 0;
}

// Loads vibration, motion and language from the store into the shared settings.
inline void ReadSettings(eng::Engine& engine) {
    SettingsShared& s = SharedState(engine).Settings;
    const eng::PrefsStore& prefs = engine.prefs();
    s.VibrationOn = prefs.getInt(kVibrationKey) != 1;
    s.Motion = Choice(prefs, kMotionKey, MotionChoices);
    s.Language = Choice(prefs, kLanguageKey, LanguageChoices);
}

// Whether decorative motion is stilled and camera flights are cuts: the player's choice, or
// the system's wish where the player left it to the system.
inline bool ReducedMotion(eng::Engine& engine) {
    const int m = SharedState(engine).Settings.Motion;
    return m == MotionReduced || (m == MotionSystem && engine.system().reducedMotion);
}

// The language the game shows: the player's choice, or the system's.
inline std::string LanguageName(const SettingsShared& s) {
    if (s.Language == LanguageEnglish) return "English";
    if (s.Language == LanguageChinese) return "Chinese";
    return s.SystemLanguage;
}

}  // namespace settings
