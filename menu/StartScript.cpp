// Start-up: the system language, the ad client's start, and the switch to the menu.
#include "menu/StartScript.h"

#include "state/Settings.h"

StartScript::StartScript(const StartScript& o)
    : GameScript<StartScript>(o),
      StartTime(o.StartTime),
      OnAdLoadedEvent(o.OnAdLoadedEvent),
      OnAdFailedToLoadEvent(o.OnAdFailedToLoadEvent),
      OnAdOpeningEvent(o.OnAdOpeningEvent),
      OnAdFailedToShowEvent(o.OnAdFailedToShowEvent),
      OnUserEarnedRewardEvent(o.OnUserEarnedRewardEvent),
      OnAdClosedEvent(o.OnAdClosedEvent),
      OnAdLeavingApplicationEvent(o.OnAdLeavingApplicationEvent) {}

void StartScript::Awake() {
    engine().dontDestroyOnLoad(&gameObject());
    std::string system = engine().system().language;
    if (system == "ChineseTraditional" || system == "ChineseSimplified") system = "Chinese";
    // The language shown is the player's choice where there is one, else the system's.
    Shared().Settings.SystemLanguage = system;
    settings::ReadSettings(engine());
    Shared().StartScript.Langauge = settings::LanguageName(Shared().Settings);
}

void StartScript::Start() {
    Shared().StartScript.SystemNowYear = engine().system().date.year;
    engine().log("Start  " + std::to_string(Shared().StartScript.SystemNowYear));
    SetUpAdClient();
}

void StartScript::Update() {
    if (StartTime > 0) {
        StartTime -= engine().deltaTime();
        if (StartTime <= 0) Start1();
    }
    RunAdSteps();
}

void StartScript::Start1() {
    engine().loadScene("Menu");
}
