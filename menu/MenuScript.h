// MenuScript: the menu scene's controller. Owns the selection state shared by the whole game.
#pragma once

#include <array>
#include <string>

#include "platform/Engine.h"
#include "state/GameState.h"

class MenuScript : public GameScript<MenuScript> {
  public:
    void Start() override;
    void Update() override;
    void OnGUI() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    // Public operations bound to the menu's controls.
    void OnButtonPlay(int idx);
    void OnButtonHelp();
    void OnButtonSettings();
    void OnButtonStats();
    // A panel opened from the menu closed itself.
    void OnPanelClosed();
    // Shows the help picture of the language in StartScript's Langauge.
    void ShowLanguage();

    // Pages: the menu, the help picture open, a panel open over the menu.
    static constexpr int PageMenu = 0, PageHelp = 4, PageSettings = 5, PageStats = 6;

    // Read-only views for tests.
    int mainPage() const { return MainPage; }
    float keyBusyTime() const { return KeyBusyTime; }

  private:
    void OpenPanel(int page, const char* script);
    void ShowMenuButtons(bool shown);

    std::string Langauge;
    eng::ObjRef HelpDialog;
    const eng::Sprite* HelpSceneSprite = nullptr;  // the help picture the scene gives it
    int MainPage = 0;
    float KeyBusyTime = 0;
};
