// Start-up: the system language, the ad client's start, and the switch to the menu.
#include "menu/StartScript.h"

StartScript::StartScript(const StartScript& o)
    : eng::Script<StartScript>(o),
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
    Langauge = engine().system().language;
    if (Langauge == "ChineseTraditional" || Langauge == "ChineseSimplified") Langauge = "Chinese";
}

void StartScript::Start() {
    SystemNowYear = engine().system().date.year;
    engine().log("Start  " + std::to_string(SystemNowYear));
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
