// Where the identifiers the game passes to the ad network come from: environment variables or a
// small file replace the defaults.
#pragma once

#include <string>

#include "platform/Ads.h"

namespace eng {

// Applies "key = value" lines (keys AD_BANNER_ID, AD_INTER_ID, AD_REWARD_ID, APPID, TEST_ID;
// '#' starts a comment) to `settings`; unknown keys and malformed lines are skipped.
void ParseAdSettings(const std::string& text, AdSettings& settings);

// The defaults, then the file named by TWINPATH_AD_CONFIG (else
// $XDG_CONFIG_HOME/twinpath/ads.conf, else ~/.config/twinpath/ads.conf) if it exists, then the
// environment variables TWINPATH_AD_BANNER_ID, TWINPATH_AD_INTER_ID, TWINPATH_AD_REWARD_ID,
// TWINPATH_APPID and TWINPATH_TEST_ID.
AdSettings LoadAdSettings();

}  // namespace eng
