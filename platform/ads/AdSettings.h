// Identifiers the game passes to the ad network. They are settings: environment variables or a
// small file replace the defaults, which are the network's public test identifiers.
#pragma once

#include <string>

namespace eng {

struct AdSettings {
    std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardedId;
    std::string appId = "ca-app-pub-3940256099942544~3347511713";
    std::string testDeviceId;
};

// Applies "key = value" lines (keys AD_BANNER_ID, AD_INTER_ID, AD_REWARD_ID, APPID, TEST_ID;
// '#' starts a comment) to `settings`; unknown keys and malformed lines are skipped.
void ParseAdSettings(const std::string& text, AdSettings& settings);

// The defaults, then the file named by TWINPATH_AD_CONFIG (else
// $XDG_CONFIG_HOME/twinpath/ads.conf, else ~/.config/twinpath/ads.conf) if it exists, then the
// environment variables TWINPATH_AD_BANNER_ID, TWINPATH_AD_INTER_ID, TWINPATH_AD_REWARD_ID,
// TWINPATH_APPID and TWINPATH_TEST_ID.
AdSettings LoadAdSettings();

}  // namespace eng
