// The settings panel of the menu.
#include "menu/SettingsScript.h"

#include "effects/TitleAnimation.h"
#include "menu/MenuScript.h"
#include "state/Settings.h"

namespace {

// The rows, from the top, stand in the middle of the room between the title and Back
// (reference pixels from the middle of the screen).
constexpr const char* kRows[] = {"RowSound", "RowVibration", "RowMotion", "RowLanguage"};
// Y grows downwards here, so the top is the smaller number; the middle of the room lies at (-640 +
// 520) / 2 = -60.
constexpr float kRoomTop = -640, kRoomBottom = 520;
constexpr float kRowHeight = 170, kRowGap = 60;
// Held sideways, two rows side by side (a last one alone in the middle), from this height.
constexpr float kSideRowsTop = -280, kSideRowWidth = 680, kSideRowsApart = 60;
// The short buzz with which vibration switched on says that it is on.
constexpr int kVibrationSample = 30;

// Marks the text as changed only when it differs, so ShowValues can go through every row after a
// single press. A missing object or one without a UiText is left alone.
void SetText(const eng::ObjRef& obj, const std::string& text) {
    if (!obj) return;
    if (auto* t = obj->getComponent<eng::UiText>(); t && t->text != text) {
        t->text = text;
        t->changed();
    }
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

}  // namespace

// A value other than the two named ones reads as "System", and LanguageCaption does the same.
std::string SettingsScript::MotionCaption(int motion) {
    if (motion == settings::MotionReduced) return "Reduced";
    if (motion == settings::MotionFull) return "Full";
    return "System";
}

std::string SettingsScript::LanguageCaption(int language) {
    if (language == settings::LanguageEnglish) return "English";
    if (language == settings::LanguageChinese) return "Chinese";
    return "System";
}

// Looks up the panel and its value texts and places the rows once; the panel then stays hidden
// until Open shows it.
void SettingsScript::Start() {
    Panel = engine().find("SettingsPanel");
    SoundText = engine().find("SettingsPanel/Canvas/RowSound/PbValue/Text");
    VibrationText = engine().find("SettingsPanel/Canvas/RowVibration/PbValue/Text");
    MotionText = engine().find("SettingsPanel/Canvas/RowMotion/PbValue/Text");
    LanguageText = engine().find("SettingsPanel/Canvas/RowLanguage/PbValue/Text");
    LayOutRows();
    if (Panel) Panel->setActive(false);
}

void SettingsScript::LayOutRows() {
    // Vibration is offered only where it can be felt; the rows below close up.
    const bool vibration = engine().device().canVibrate();
    const int rows = vibration ? 4 : 3;
    // Centres the block of rows in the room. Four rows take 4 * 170 + 3 * 60 = 860, so they run
    // from -60 - 430 = -490 to 370; three take 630 and run from -375 to 255.
    float top = (kRoomTop + kRoomBottom) / 2 - (rows * kRowHeight + (rows - 1) * kRowGap) / 2;
    int placed = 0;
    for (const char* name : kRows) {
        eng::GameObject* row = engine().find(std::string("SettingsPanel/Canvas/") + name);
        if (!row) continue;
        const bool shown = vibration || std::string_view(name) != "RowVibration";
        row->setActive(shown);
        // A hidden row advances neither top nor placed, which is what lets the following rows move
        // up.
        if (!shown) continue;
        if (auto* r = row->getComponent<eng::UiRect>()) {
            r->offsetMin.y = top;
            r->offsetMax.y = top + kRowHeight;
            // The integer division gives the line of the pair: rows 0 and 1 start at -280, rows 2
            // and 3 at -280 + 230 = -50.
            const float sideTop =
                kSideRowsTop + static_cast<float>(placed / 2) * (kRowHeight + kRowGap);
            // Only an odd count leaves a row alone: with three rows the last has placed 2, which
            // is even, and 2 + 1 equals rows.
            const bool alone = placed % 2 == 0 && placed + 1 == rows;
            // A row alone spans -340 to 340. In a pair the left one spans -710 to -30 and the
            // right one 30 to 710, leaving the gap of 60 around the middle.
            const float left = alone             ? -kSideRowWidth / 2
                               : placed % 2 == 0 ? -kSideRowWidth - kSideRowsApart / 2
                                                 : kSideRowsApart / 2;
            r->sideways = eng::UiPlacement{r->anchorMin,
                                           r->anchorMax,
                                           {left, sideTop},
                                           {left + kSideRowWidth, sideTop + kRowHeight}};
            r->changed();
        }
        top += kRowHeight + kRowGap;
        ++placed;
    }
}

void SettingsScript::Open() {
    // What the store holds now: another copy of the game may have changed it.
    Shared().MenuScript.SelSoundFlag = engine().prefs().getInt(settings::kSoundKey) != 1;
    // The read has to come first, since ApplyLanguage and ShowValues both work from the shared
    // settings.
    settings::ReadSettings(engine());
    ApplyLanguage();
    // With the marks cleared, going Back without pressing a row writes nothing.
    SoundChanged = VibrationChanged = MotionChanged = LanguageChanged = false;
    ShowValues();
    if (Panel) Panel->setActive(true);
}

void SettingsScript::ShowValues() {
    const SettingsShared& s = Shared().Settings;
    SetText(SoundText, OnOff(Shared().MenuScript.SelSoundFlag));
    SetText(VibrationText, OnOff(s.VibrationOn));
    SetText(MotionText, MotionCaption(s.Motion));
    SetText(LanguageText, LanguageCaption(s.Language));
}

// Like the other row buttons, this changes the shared value at once and only marks it for the
// store; the write waits for Back or for the game to quit. While the panel is closed the press is
// ignored.
void SettingsScript::OnButtonSound() {
    if (!isOpen()) return;
    Shared().MenuScript.SelSoundFlag = !Shared().MenuScript.SelSoundFlag;
    SoundChanged = true;
    ShowValues();
}

void SettingsScript::OnButtonVibration() {
    if (!isOpen()) return;
    SettingsShared& s = Shared().Settings;
    s.VibrationOn = !s.VibrationOn;
    VibrationChanged = true;
    if (s.VibrationOn) engine().device().vibrate(kVibrationSample);
    ShowValues();
}

void SettingsScript::OnButtonMotion() {
    if (!isOpen()) return;
    SettingsShared& s = Shared().Settings;
    // Steps to the next choice; the remainder wraps the last one, MotionChoices - 1, round to 0.
    s.Motion = (s.Motion + 1) % settings::MotionChoices;
    MotionChanged = true;
    ShowValues();
}

void SettingsScript::OnButtonLanguage() {
    if (!isOpen()) return;
    SettingsShared& s = Shared().Settings;
    s.Language = (s.Language + 1) % settings::LanguageChoices;
    LanguageChanged = true;
    // Applied before the captions are refreshed, so the logo and help picture follow each press
    // while the panel is still open.
    ApplyLanguage();
    ShowValues();
}

void SettingsScript::ApplyLanguage() {
    const std::string name = settings::LanguageName(Shared().Settings);
    // The resulting name is compared, not the choice, so a choice that gives the same name leaves
    // the pictures alone.
    if (name == Shared().StartScript.Langauge) return;
    // Where the game shows its language: the title's logo and the help picture.
    Shared().StartScript.Langauge = name;
    // Both calls read the shared Langauge, so it must be set before them. Either object may be
    // absent and is then skipped.
    if (auto* title = engine().findBehaviour<TitleAnimation>()) title->ChangeSprite();
    if (auto* menu = engine().findBehaviour<MenuScript>()) menu->ShowLanguage();
}

void SettingsScript::OnButtonBack() {
    if (!isOpen()) return;
    // The choices are stored before the panel is hidden; the message then makes the menu show its
    // buttons again and ignore presses for 0.75 s.
    Store();
    Panel->setActive(false);
    engine().sendMessage("MenuScript", "OnPanelClosed");
}

void SettingsScript::Store() {
    // A mark stays set even when further presses bring the old value back, so that case still
    // writes.
    if (!SoundChanged && !VibrationChanged && !MotionChanged && !LanguageChanged) return;
    // One write of what changed, which the change carries by value.
    struct Chosen {
        bool sound, vibration, motion, language;
        int soundValue, vibrationValue, motionValue, languageValue;
    };
    // Sound and vibration are stored inverted, 0 for on and 1 for off, which fits Open reading
    // sound as on for anything but 1.
    const Chosen chosen{SoundChanged,
                        VibrationChanged,
                        MotionChanged,
                        LanguageChanged,
                        Shared().MenuScript.SelSoundFlag ? 0 : 1,
                        Shared().Settings.VibrationOn ? 0 : 1,
                        Shared().Settings.Motion,
                        Shared().Settings.Language};
    engine().prefs().update(
        eng::PrefsChange("the settings", chosen, [](const Chosen& c, eng::PrefsValues& p) {
            // Only the rows marked as changed are written, so what another copy of the game stored
            // for the others is kept.
            if (c.sound) p.setInt(settings::kSoundKey, c.soundValue);
            if (c.vibration) p.setInt(settings::kVibrationKey, c.vibrationValue);
            if (c.motion) p.setInt(settings::kMotionKey, c.motionValue);
            if (c.language) p.setInt(settings::kLanguageKey, c.languageValue);
        }));
    // Cleared after the write, so a second Store without a new press returns early.
    SoundChanged = VibrationChanged = MotionChanged = LanguageChanged = false;
}

// Quitting with the panel open bypasses OnButtonBack, so the pending choices are written here;
// once closed, Back has already stored them.
void SettingsScript::OnApplicationQuit() {
    if (isOpen()) Store();
}

// A known name returns true even when its handler ignored the press because the panel was closed;
// only unknown names return false.
bool SettingsScript::OnMessage(std::string_view name, const eng::MsgArg&) {
    if (name == "Open") return Open(), true;
    if (name == "OnButtonSound") return OnButtonSound(), true;
    if (name == "OnButtonVibration") return OnButtonVibration(), true;
    if (name == "OnButtonMotion") return OnButtonMotion(), true;
    if (name == "OnButtonLanguage") return OnButtonLanguage(), true;
    if (name == "OnButtonBack") return OnButtonBack(), true;
    return false;
}
