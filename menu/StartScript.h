// StartScript: the start-up controller, alive for the whole app. It records the system language,
// switches to the menu after a short delay and serves advertising requests from every scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "state/GameState.h"

class StartScript : public GameScript<StartScript> {
  public:
    // Seconds until the switch to the menu.
    float StartTime = 0.75f;

    // Listener lists re-raised by the ad events; the game attaches none of its own.
    using Listeners = std::vector<std::function<void()>>;
    Listeners OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
        OnUserEarnedRewardEvent, OnAdClosedEvent, OnAdLeavingApplicationEvent;

    StartScript() = default;
    // The held ads belong to this one object; a copy starts with none.
    StartScript(const StartScript& o);

    void Awake() override;
    void Start() override;
    void Update() override;

    void Start1();

    // Advertising operations.
    eng::AdRequest CreateAdRequest() const;
    void RequestBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void DestroyBannerAd();
    void DestroyInterstitialAd();
    void HandleInitCompleteAction(const eng::InitializationStatus& status);

    // Read-only views for tests.
    int stepCount() const { return StepCount; }
    bool holdsBanner() const { return bannerView != nullptr; }

  private:
    void SetUpAdClient();
    void RunAdSteps();
    static void Raise(const Listeners& list);
    eng::AdEvents BannerOrInterstitialEvents();
    eng::AdEvents RewardedEvents();

    std::unique_ptr<eng::BannerAd> bannerView;
    std::unique_ptr<eng::InterstitialAd> interstitialAd;
    std::unique_ptr<eng::RewardedAd> rewardedAd;
    int StepCount = 0;
    float StepTime = 0;
};
