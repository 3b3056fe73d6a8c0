// The engine's default ad client, for programs that show no advertising.
#pragma once

#include "platform/Ads.h"

namespace eng {

// A client that never shows anything: initialisation completes at once, ads never load.
class NullAdClient : public AdClient {
  public:
    void setiOSAppPauseOnBackground(bool) override {}
    void setRequestConfiguration(const RequestConfiguration&) override {}
    void initialize(std::function<void(const InitializationStatus&)> onComplete) override {
        if (onComplete) onComplete(InitializationStatus{});
    }
    std::unique_ptr<BannerAd> createBanner(const std::string&, AdSize, AdPosition) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override;
    std::unique_ptr<RewardedAd> createRewarded(const std::string&) override;
};

}  // namespace eng
