// The ad identifiers: test defaults of the network's form, replaced by a file or the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "platform/ads/AdSettings.h"
#include "tests/support/GameFixture.h"

TEST(AdSettings, DefaultsHaveTheNetworkForm) {
    eng::AdSettings s;
    std::regex unit("ca-app-pub-[0-9]{16}/[0-9]{10}");
    std::regex app("ca-app-pub-[0-9]{16}~[0-9]{10}");
    EXPECT_TRUE(std::regex_match(s.bannerId, unit));
    EXPECT_TRUE(std::regex_match(s.interstitialId, unit));
    EXPECT_TRUE(std::regex_match(s.appId, app));
    EXPECT_EQ(s.rewardedId, "");
    EXPECT_EQ(s.testDeviceId, "");
}

TEST(AdSettings, FileThenEnvironment) {
    gametest::TempDir dir;
    std::string conf = dir.file("ads.conf");
    std::ofstream(conf) << "# test units\nAD_BANNER_ID = banner-from-file\n"
                           "AD_REWARD_ID=reward-from-file # trailing note\n"
                           "no equals sign here\nUNKNOWN = x\nTEST_ID = device-1\n";
    setenv("TWINPATH_AD_CONFIG", conf.c_str(), 1);
    setenv("TWINPATH_AD_BANNER_ID", "banner-from-env", 1);
    eng::AdSettings s = eng::LoadAdSettings();
    unsetenv("TWINPATH_AD_CONFIG");
    unsetenv("TWINPATH_AD_BANNER_ID");
    EXPECT_EQ(s.bannerId, "banner-from-env");
    EXPECT_EQ(s.rewardedId, "reward-from-file");
    EXPECT_EQ(s.testDeviceId, "device-1");
    EXPECT_EQ(s.interstitialId, eng::AdSettings{}.interstitialId);
}
