// Where the identifiers the game passes to the ad network come from: environment variables or a
// small file replace the defaults.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/Ads.h"

namespace eng {

// Receives one line for each problem with the settings: a file refused, a line not understood.
using AdSettingsReport = std::function<void(const std::string&)>;

// A settings file larger than this is refused whole.
inline constexpr size_t kMaxAdSettingsBytes = 64 * 1024;

// Applies "key = value" lines (keys AD_BANNER_ID, AD_INTER_ID, AD_REWARD_ID, APPID, TEST_ID;
// '#' starts a comment) to `settings`. Unknown keys and malformed lines are skipped, each reported
// as "<where> line N: ...".
void ParseAdSettings(const std::string& text, AdSettings& settings,
                     const AdSettingsReport& report = {}, const std::string& where = "ad settings");

// The defaults, then the file named by TWINPATH_AD_CONFIG (else
// $XDG_CONFIG_HOME/twinpath/ads.conf, else ~/.config/twinpath/ads.conf) if it exists, then the
// environment variables TWINPATH_AD_BANNER_ID, TWINPATH_AD_INTER_ID, TWINPATH_AD_REWARD_ID,
// TWINPATH_APPID and TWINPATH_TEST_ID. Only a regular file of at most kMaxAdSettingsBytes is
// read; a file that is refused, or a named one that cannot be read, is reported and the rest
// applies. A program reads its settings once, at start-up.
AdSettings LoadAdSettings(const AdSettingsReport& report = {});

}  // namespace eng
