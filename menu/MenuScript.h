// MenuScript: the menu scene's controller. Owns the selection state shared by the whole game.
#pragma once

#include <array>
#include <string>

#include "platform/Engine.h"

class MenuScript : public eng::Script<MenuScript> {
  public:
    static inline thread_local int SelLevel = 0;
    static inline thread_local int SelStyle = 0;
    static inline thread_local bool SelSoundFlag = true;
    static inline thread_local int HintCount = 0;
    static inline thread_local int ReshuffleCount = 0;
    static inline thread_local std::array<int, 310> TabDefBuf{};

    static void ResetStatics() {
        SelLevel = 0;
        SelStyle = 0;
        SelSoundFlag = true;
        HintCount = 0;
        ReshuffleCount = 0;
        TabDefBuf.fill(0);
    }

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
