/*
 * The ad client of a program without ads: its create calls return real objects, not null, so
 * callers can load, show and destroy them without a check. Loading does nothing and isLoaded()
 * stays false, so a caller that waits for a loaded ad before showing it never gets that far.
 */
#include "platform/core/NullAdClient.h"

namespace eng {

namespace {
class NullBanner : public BannerAd {
  public:
    void load(const AdRequest&) override {}
    void destroy() override {}
};
class NullInterstitial : public InterstitialAd {
  public:
    void load(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override {}
};
class NullRewarded : public RewardedAd {
  public:
    void load(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
};
}  // namespace

std::unique_ptr<BannerAd> NullAdClient::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<NullBanner>();
}
std::unique_ptr<InterstitialAd> NullAdClient::createInterstitial(const std::string&) {
    return std::make_unique<NullInterstitial>();
}
std::unique_ptr<RewardedAd> NullAdClient::createRewarded(const std::string&) {
    return std::make_unique<NullRewarded>();
}

}  // namespace eng
