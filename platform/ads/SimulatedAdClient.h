// An ad client that simulates the network: initialisation completes after a delay, ads load after
// a delay (or fail to, when set so), a loaded banner shows as a labelled test strip at the bottom
// of the screen and a shown interstitial covers the screen until tapped or a few seconds pass.
// The placeholders are engine UI objects kept across scene switches. Everything runs on the
// frame thread, in tick().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Ads.h"

namespace eng {

class Engine;
class SimAd;

struct SimulatedAdConfig {
    float initDelay = 0.5f;         // seconds until initialisation completes
    float loadDelay = 1.0f;         // seconds until a requested ad has loaded
    float interstitialSeconds = 5;  // an unanswered interstitial closes by itself
    bool failLoads = false;         // every load fails instead
    // Whether the client keeps what it was asked for (history()), for tests and tools; a
    // player's program, which never looks, keeps nothing of it.
    bool keepHistory = false;
    // The banner strip's height in reference pixels, upright and sideways: about the share of
    // the screen a phone's banner takes held either way.
    float bannerHeight = 150;
    float bannerHeightSideways = 90;
};

class SimulatedAdClient : public AdClient {
  public:
    SimulatedAdClient(Engine& engine, SimulatedAdConfig config = {});
    ~SimulatedAdClient() override;

    void setiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    void setRequestConfiguration(const RequestConfiguration& config) override { config_ = config; }
    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
    void tick(float dt) override;
    float bannerHeight(const Screen& screen) const override;

    SimulatedAdConfig& config() { return settings_; }
    const RequestConfiguration& requestConfiguration() const { return config_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    bool initialized() const { return initDone_; }

    // What the client was asked for recently (the last thousand requests or more, at most two
    // thousand) when its config keeps a history; empty otherwise.
    struct Record {
        std::string kind;  // "banner", "interstitial", "rewarded"
        std::string unitId;
        std::string action;  // "create", "load", "show", "destroy"
        std::vector<std::string> testDevices;
    };
    const std::vector<Record>& history() const;

    // The ads alive now; their shared state outlives the client.
    struct Registry;

  private:
    Engine& engine_;
    SimulatedAdConfig settings_;
    RequestConfiguration config_;
    bool pauseOnBackground_ = false;
    std::function<void(const InitializationStatus&)> onInit_;
    float initLeft_ = -1;
    bool initDone_ = false;
    std::shared_ptr<Registry> registry_;
    std::vector<SimAd*> ticking_;  // the ads of this tick; kept, so a tick allocates nothing
};

}  // namespace eng
