// SettingsScript: the menu's settings panel. Sound, vibration (shown only where the device can
// vibrate), motion and language; a tap on a setting's button moves it to its next choice, which
// takes effect at once. What changed is stored in one write when the panel closes (Back, the
// Escape or Back key, or the app quitting with the panel open).
#pragma once

#include <string>

#include "platform/Engine.h"
#include "state/GameState.h"

class SettingsScript : public GameScript<SettingsScript> {
  public:
    void Start() override;
    void OnApplicationQuit() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    // Opens the panel over the menu (the menu calls it).
    void Open();
    // Public operations bound to the panel's buttons.
    void OnButtonSound();
    void OnButtonVibration();
    void OnButtonMotion();
    void OnButtonLanguage();
    void OnButtonBack();

    bool isOpen() const { return Panel && Panel->activeSelf(); }
    // The caption a setting's button shows.
    static std::string MotionCaption(int motion);
    static std::string LanguageCaption(int language);

  private:
    void ShowValues();
    void LayOutRows();
    void Store();
    void ApplyLanguage();

    eng::ObjRef Panel;
    eng::ObjRef SoundText, VibrationText, MotionText, LanguageText;
    bool SoundChanged = false, VibrationChanged = false, MotionChanged = false,
         LanguageChanged = false;
};
