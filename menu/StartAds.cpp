// The advertising lifecycle: every scene raises request flags, and this step machine serves one
// flag at a time, with short waits between destroying and re-creating an ad.
#include "menu/StartScript.h"

// Serves ad requests from anywhere in the game through one small step machine. Other code sets a
// request flag in the shared state; RunAdSteps, called from Update on every frame, clears one
// flag, turns it into a step number and carries that step out over one or more frames. The first
// banner takes another way: it is asked for once the ad client reports that it has initialised.
// The held banner and interstitial are replaced by destroying the old one first, and their events
// are passed on to the public listener lists.
void StartScript::Raise(const Listeners& list) {
    for (auto& fn : list)
        if (fn) fn();
}

void StartScript::SetUpAdClient() {
    eng::AdClient& ads = engine().ads();
    ads.setiOSAppPauseOnBackground(true);
    eng::RequestConfiguration config;
    config.childDirected = eng::RequestConfiguration::ChildDirected::Unspecified;
    config.testDeviceIds = {"SIMULATOR", "TEST_ID"};
    // The configuration is handed over before initialize(), so the client already has it when it
    // starts.
    ads.setRequestConfiguration(config);
    eng::ObjRef self = &gameObject();
    // The callback may come much later, so it carries a reference to the object and tests it
    // before touching `this`.
    ads.initialize([this, self](const eng::InitializationStatus& status) {
        if (self) HandleInitCompleteAction(status);
    });
}

void StartScript::HandleInitCompleteAction(const eng::InitializationStatus& status) {
    (void)status;  // not examined
    // The callback may come on any thread: the banner is requested on the frame thread.
    eng::ObjRef self = &gameObject();
    // The executor runs early in a frame, before any Start or Update, so the request cannot
    // interleave with RunAdSteps.
    engine().executor().post([this, self] {
        if (self) RequestBannerAd();
    });
}

eng::AdRequest StartScript::CreateAdRequest() const {
    eng::AdRequest r;
    r.testDevices = {"SIMULATOR", Shared().StartScript.TEST_ID};
    r.tagForChildDirectedTreatment = false;
    return r;
}

// Listeners take no arguments, so they cannot tell a banner's event from an interstitial's. They
// run directly on the thread the client delivers on; nothing here queues them.
eng::AdEvents StartScript::BannerOrInterstitialEvents() {
    eng::AdEvents ev;
    ev.loaded = [this] { Raise(OnAdLoadedEvent); };
    ev.failedToLoad = [this] { Raise(OnAdFailedToLoadEvent); };
    ev.opening = [this] { Raise(OnAdOpeningEvent); };
    ev.closed = [this] { Raise(OnAdClosedEvent); };
    ev.leavingApplication = [this] { Raise(OnAdLeavingApplicationEvent); };
    return ev;
}

eng::AdEvents StartScript::RewardedEvents() {
    eng::AdEvents ev;
    ev.loaded = [this] { Raise(OnAdLoadedEvent); };
    ev.failedToLoad = [this] { Raise(OnAdFailedToLoadEvent); };
    ev.opening = [this] { Raise(OnAdOpeningEvent); };
    ev.failedToShow = [this] { Raise(OnAdFailedToShowEvent); };
    ev.closed = [this] { Raise(OnAdClosedEvent); };
    ev.userEarnedReward = [this] { Raise(OnUserEarnedRewardEvent); };
    return ev;
}

// Destroying first keeps at most one banner held. If the client creates none, the controller is
// left without a banner until the next request.
void StartScript::RequestBannerAd() {
    DestroyBannerAd();
    bannerView = engine().ads().createBanner(Shared().StartScript.AD_BANNER_ID,
                                             eng::AdSize::SmartBanner, eng::AdPosition::Bottom);
    if (!bannerView) return;
    // Handlers are attached before load(), so that an early result still finds them.
    bannerView->events = BannerOrInterstitialEvents();
    bannerView->load(CreateAdRequest());
}

void StartScript::RequestAndLoadInterstitialAd() {
    DestroyInterstitialAd();
    interstitialAd = engine().ads().createInterstitial(Shared().StartScript.AD_INTER_ID);
    if (!interstitialAd) return;
    interstitialAd->events = BannerOrInterstitialEvents();
    interstitialAd->load(CreateAdRequest());
}

// Does nothing unless an ad is held and has finished loading. The flag is already cleared by then,
// so such a show request is dropped, not retried.
void StartScript::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->isLoaded()) interstitialAd->show();
}

void StartScript::RequestAndLoadRewardedAd() {
    // A held rewarded ad is replaced, not destroyed.
    rewardedAd = engine().ads().createRewarded(Shared().StartScript.AD_REWARD_ID);
    if (!rewardedAd) return;
    rewardedAd->events = RewardedEvents();
    rewardedAd->load(CreateAdRequest());
}

void StartScript::ShowRewardedAd() {
    if (rewardedAd) rewardedAd->show();
}

void StartScript::DestroyBannerAd() {
    // The reference goes with the ad, so one ad is never destroyed twice.
    if (!bannerView) return;
    bannerView->destroy();
    bannerView.reset();
}

void StartScript::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->destroy();
    interstitialAd.reset();
}

// StepCount 0 means idle, and only then is a flag taken; a flag raised during a wait stays set
// until the machine is idle again. Flags are plain bools, so several raises before one is served
// count as a single request.
void StartScript::RunAdSteps() {
    if (StepCount == 0) {
        struct Request {
            bool* flag;
            int step;
        };
        // In order of priority; at most one flag is taken per frame.
        const Request requests[] = {{&Shared().StartScript.InterstitialShowFlag, 2000},
                                    {&Shared().StartScript.InterstitialReloadFlag, 2100},
                                    {&Shared().StartScript.InterstitialCloseFlag, 2200},
                                    {&Shared().StartScript.BannerViewReloadFlag, 3100},
                                    {&Shared().StartScript.BannerViewCloseFlag, 3200}};
        // With show and reload both raised, the show runs in this frame and the reload starts in
        // the next.
        for (const Request& r : requests)
            if (*r.flag) {
                *r.flag = false;
                StepCount = r.step;
                break;
            }
    }
    // Counted down before the switch, so the frame that sets a wait takes nothing off it. With
    // frames of 0.04 s, a wait of 0.1 goes to 0.06, 0.02 and -0.02, and the third frame after it
    // was set goes on.
    if (StepTime >= 0) StepTime -= engine().deltaTime();
    switch (StepCount) {
        case 2000:
            ShowInterstitialAd();
            StepCount = 0;
            break;
        case 2100:
            StepTime = 0.1f;
            DestroyInterstitialAd();
            engine().log("Reload  Interstitial ");
            StepCount = 2101;
            break;
        case 2101:
            if (StepTime > 0) break;
            RequestAndLoadInterstitialAd();
            StepCount = 0;
            break;
        case 2200:
            DestroyInterstitialAd();
            engine().log("Reload  Interstitial ");
            StepCount = 0;
            break;
        // Unlike the interstitial's reload, this leaves the old banner in place during the wait;
        // RequestBannerAd destroys it just before creating the new one.
        case 3100:
            StepTime = 0.1f;
            StepCount = 3101;
            break;
        case 3101:
            if (StepTime > 0) break;
            RequestBannerAd();
            StepCount = 0;
            break;
        case 3200:
            DestroyBannerAd();
            StepCount = 0;
            break;
        default:
            StepCount = 0;
            break;
    }
}
