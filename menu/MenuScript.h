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

    // Read-only views for tests.
    int mainPage() const { return MainPage; }
    float keyBusyTime() const { return KeyBusyTime; }

  private:
    std::string Langauge;
    eng::ObjRef HelpDialog;
    int MainPage = 0;
    float KeyBusyTime = 0;
};
