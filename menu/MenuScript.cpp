// The main menu: mode choice, the help picture, the settings and statistics panels, and
// Escape/Back to quit.
#include "menu/MenuScript.h"

#include "menu/StartScript.h"

namespace {

// The menu's own buttons, hidden while a panel covers the menu.
constexpr const char* kMenuButtons[] = {"PbEasy", "PbHard", "PbStats", "PbHelp", "PbSettings"};

}  // namespace

void MenuScript::Start() {
    Shared().StartScript.InterstitialReloadFlag = true;
    Shared().StartScript.BannerViewReloadFlag = true;
    // Leaving a game for the menu lets the screen sleep again.
    engine().device().keepScreenAwake(false);
    HelpDialog = engine().find("MenuGroup/Canvas/HelpImage");
    if (HelpDialog)
        if (auto* img = HelpDialog->getComponent<eng::UiImage>()) HelpSceneSprite = img->sprite;
    ShowLanguage();
    if (HelpDialog) HelpDialog->setActive(false);
    MainPage = PageMenu;
}

void MenuScript::ShowLanguage() {
    Langauge = Shared().StartScript.Langauge;
    engine().log("Lang = " + Langauge);
    if (!HelpDialog) return;
    auto* img = HelpDialog->getComponent<eng::UiImage>();
    if (!img) return;
    const eng::Sprite* sprite = HelpSceneSprite;
    if (Langauge == "Chinese")
        if (const eng::Sprite* zh = engine().resources().sprite("Menu/help_zh")) sprite = zh;
    if (img->sprite == sprite) return;
    img->sprite = sprite;
    img->changed();
}

void MenuScript::Update() {
    if (KeyBusyTime >= 0) KeyBusyTime -= engine().deltaTime();
    // Escape over a panel goes back from it (the panel's keys do that); anywhere else in the menu
    // it quits.
    if (MainPage == PageSettings || MainPage == PageStats) return;
    if (engine().input().keyDown(eng::Key::Escape)) engine().requestQuit();
}

void MenuScript::OnGUI() {
    // Any tap closes the help picture once it has been open for a moment, as the finger lifts
    // (in the frame a play button beneath it would act, so that one still starts a game); so do
    // Enter, Space and the pad's A and B. Escape is left to quit.
    const eng::Input& in = engine().input();
    const bool key = in.keyDown(eng::Key::Enter) || in.keyDown(eng::Key::Space) ||
                     in.padDown(eng::PadButton::A) || in.padDown(eng::PadButton::B);
    if (!(in.pointerUp() || key) || MainPage != PageHelp || KeyBusyTime > 0) return;
    if (HelpDialog) HelpDialog->setActive(false);
    KeyBusyTime = 0.75f;
    MainPage = PageMenu;
}

void MenuScript::OnButtonPlay(int idx) {
    // The help picture does not hold the play buttons back; a panel over the menu does.
    if (KeyBusyTime > 0 || MainPage == PageSettings || MainPage == PageStats) return;
    KeyBusyTime = 1.75f;
    if (idx == 0 || idx == 1) Shared().MenuScript.SelLevel = idx;
    Shared().StartScript.InterstitialShowFlag = true;
    engine().loadScene("MainGame");
}

void MenuScript::OnButtonHelp() {
    if (MainPage != PageMenu || KeyBusyTime > 0) return;
    if (HelpDialog) HelpDialog->setActive(true);
    KeyBusyTime = 0.75f;
    MainPage = PageHelp;
}

void MenuScript::OnButtonSettings() {
    OpenPanel(PageSettings, "SettingsScript");
}

void MenuScript::OnButtonStats() {
    OpenPanel(PageStats, "StatsScript");
}

void MenuScript::OpenPanel(int page, const char* script) {
    if (MainPage != PageMenu || KeyBusyTime > 0) return;
    // Nothing of the menu beneath takes a tap while the panel covers it.
    if (!engine().sendMessage(script, "Open")) return;
    ShowMenuButtons(false);
    MainPage = page;
}

void MenuScript::OnPanelClosed() {
    if (MainPage != PageSettings && MainPage != PageStats) return;
    ShowMenuButtons(true);
    // The tap that closed the panel does not reach the button beneath it.
    KeyBusyTime = 0.75f;
    MainPage = PageMenu;
}

void MenuScript::ShowMenuButtons(bool shown) {
    for (const char* name : kMenuButtons)
        if (eng::GameObject* b = engine().find(std::string("MenuGroup/Canvas/") + name))
            b->setActive(shown);
}

bool MenuScript::OnMessage(std::string_view name, const eng::MsgArg& arg) {
    if (name == "OnButtonPlay") {
        const int* idx = std::get_if<int>(&arg);
        OnButtonPlay(idx ? *idx : -1);
        return true;
    }
    if (name == "OnButtonHelp") return OnButtonHelp(), true;
    if (name == "OnButtonSettings") return OnButtonSettings(), true;
    if (name == "OnButtonStats") return OnButtonStats(), true;
    if (name == "OnPanelClosed") return OnPanelClosed(), true;
    return false;
}
