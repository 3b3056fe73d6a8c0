// Start-up: the system language, the ad client's start, and the switch to the menu.
#include "menu/StartScript.h"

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
    Shared().StartScript.Langauge = engine().system().language;
    if (Shared().StartScript.Langauge == "ChineseTraditional" ||
        Shared().StartScript.Langauge == "ChineseSimplified")
        Shared().StartScript.Langauge = "Chinese";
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
