// The interface of an ad-network client, as the game's advertising controller uses it.
//
// Clients may deliver their events on any thread; initialisation completion is delivered to the
// callback, which is expected to queue its work on the engine's frame-thread executor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Screen;

// Identifiers the game passes to the ad network. They are settings (platform/ads reads them);
// the defaults are the network's public test identifiers.
struct AdSettings {
    std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardedId;
    std::string appId = "ca-app-pub-3940256099942544~3347511713";
    std::string testDeviceId;
};

struct AdRequest {
    std::vector<std::string> testDevices;
    bool tagForChildDirectedTreatment = false;
};

struct RequestConfiguration {
    enum class ChildDirected { Unspecified, True, False };
    ChildDirected childDirected = ChildDirected::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
    bool ready = true;
};

enum class AdSize { SmartBanner };
enum class AdPosition { Top, Bottom };

// Handlers a client raises for one ad. Unset handlers are skipped.
struct AdEvents {
    std::function<void()> loaded, failedToLoad, opening, closed, leavingApplication;
    std::function<void()> failedToShow, userEarnedReward;  // rewarded ads only
};

class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void destroy() = 0;
    AdEvents events;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    AdEvents events;
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    AdEvents events;
};

class AdClient {
  public:
    virtual ~AdClient() = default;
    virtual void setiOSAppPauseOnBackground(bool pause) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& config) = 0;
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
    // Called once per frame on the frame thread, before the behaviours run.
    virtual void tick(float dt) { (void)dt; }
    // Pixels that a banner placed at the foot of this screen takes, whether one is shown now or
    // not (a client that shows none: 0).
    virtual float bannerHeight(const Screen& screen) const {
        (void)screen;
        return 0;
    }
};

}  // namespace eng
