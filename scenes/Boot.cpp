/*
 * Brings a game up on an engine. BootGame installs the services, stores the ad identifiers and
 * registers templates and scenes before it loads the first scene, whose builder may need them all.
 * The identifiers and the registered flag live in SharedState.
 */
#include "scenes/Boot.h"

#include "scenes/Scenes.h"
#include "state/GameState.h"

void ApplyAdSettings(eng::Engine& engine, const eng::AdSettings& ids) {
    StartScriptShared& start = SharedState(engine).StartScript;
    start.AD_BANNER_ID = ids.bannerId;
    start.AD_INTER_ID = ids.interstitialId;
    start.AD_REWARD_ID = ids.rewardedId;
    start.APPID = ids.appId;
    start.TEST_ID = ids.testDeviceId;
}

void RegisterTemplates(eng::Engine& engine) {
    bool& registered = SharedState(engine).Boot.TemplatesRegistered;
    // With Templates::Later the Menu and MainGame builders make the first call; after AtBoot their
    // calls end here.
    if (registered) return;
    registered = true;
    RegisterBoardTemplates(engine);
    RegisterGameTemplates(engine);
    RegisterEffectsTemplates(engine);
}

bool BootGame(eng::Engine& engine, GameServices services, const std::string& firstScene,
              Templates templates) {
    if (services.prefs) engine.setPrefs(std::move(services.prefs));
    if (services.audio) engine.setAudio(std::move(services.audio));
    if (services.ads) engine.setAds(std::move(services.ads));
    if (services.device) engine.setDevice(std::move(services.device));
    ApplyAdSettings(engine, services.adSettings);

    if (templates == Templates::AtBoot) RegisterTemplates(engine);
    RegisterBonusScene(engine);
    RegisterGameScenes(engine);
    if (firstScene.empty()) return true;
    // Tested only now, because the scene names exist once the registrations above have run.
    if (!engine.hasScene(firstScene)) return false;
    engine.loadSceneNow(firstScene);
    return true;
}
