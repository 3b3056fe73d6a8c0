// The main menu: mode choice, the help picture, and Escape/Back to quit.
#include "menu/MenuScript.h"

#include "menu/StartScript.h"

void MenuScript::Start() {
    Shared().StartScript.InterstitialReloadFlag = true;
    Shared().StartScript.BannerViewReloadFlag = true;
    Langauge = Shared().StartScript.Langauge;
    engine().log("Lang = " + Langauge);
    HelpDialog = engine().find("MenuGroup/Canvas/HelpImage");
    if (HelpDialog) {
        if (Langauge == "Chinese")
            if (const eng::Sprite* zh = engine().resources().sprite("Menu/help_zh"))
                if (auto* img = HelpDialog->getComponent<eng::UiImage>()) {
                    img->sprite = zh;
                    img->changed();
                }
        HelpDialog->setActive(false);
    }
    MainPage = 0;
}

void MenuScript::Update() {
    if (KeyBusyTime >= 0) KeyBusyTime -= engine().deltaTime();
    if (engine().input().keyDown(eng::Key::Escape)) engine().requestQuit();
}

void MenuScript::OnGUI() {
    // Any tap closes the help picture once it has been open for a moment.
    if (!engine().input().pointerDown() || MainPage == 0 || KeyBusyTime > 0) return;
    if (HelpDialog) HelpDialog->setActive(false);
    KeyBusyTime = 0.75f;
    MainPage = 0;
}

void MenuScript::OnButtonPlay(int idx) {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 1.75f;
    if (idx == 0 || idx == 1) Shared().MenuScript.SelLevel = idx;
    Shared().StartScript.InterstitialShowFlag = true;
    engine().loadScene("MainGame");
}

void MenuScript::OnButtonHelp() {
    if (MainPage != 0 || KeyBusyTime > 0) return;
    if (HelpDialog) HelpDialog->setActive(true);
    KeyBusyTime = 0.75f;
    MainPage = 4;
}

bool MenuScript::OnMessage(std::string_view name, const eng::MsgArg& arg) {
    if (name == "OnButtonPlay") {
        const int* idx = std::get_if<int>(&arg);
        OnButtonPlay(idx ? *idx : -1);
        return true;
    }
    if (name == "OnButtonHelp") {
        OnButtonHelp();
        return true;
    }
    return false;
}
