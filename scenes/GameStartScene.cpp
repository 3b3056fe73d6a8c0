// The start-up scene: one object carrying StartScript, which survives every scene switch.
#include "menu/StartScript.h"
#include "platform/ads/AdSettings.h"
#include "scenes/GameContent.h"

void BuildStartSceneContent(eng::Engine& engine) {
    // The ad identifiers are settings: the environment or a small file may replace the
    // defaults before the start-up object asks for any ad.
    eng::AdSettings settings = eng::LoadAdSettings();
    StartScript::AD_BANNER_ID = settings.bannerId;
    StartScript::AD_INTER_ID = settings.interstitialId;
    StartScript::AD_REWARD_ID = settings.rewardedId;
    StartScript::APPID = settings.appId;
    StartScript::TEST_ID = settings.testDeviceId;
    engine.createObject("StartScript")->addComponent<StartScript>();
}
