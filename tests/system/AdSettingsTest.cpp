// The ad identifiers: test defaults of the network's form, replaced by a file or the environment;
// a file that is not a small regular file is refused with a word, and so is every line not
// understood.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "platform/ads/AdSettings.h"
#include "tests/support/GameFixture.h"

namespace {

// The settings LoadAdSettings gives with TWINPATH_AD_CONFIG (and, when given, the banner's
// variable) set, and the lines it reported.
eng::AdSettings Load(const std::string& config, std::vector<std::string>& reports,
                     const char* bannerFromEnv = nullptr) {
    setenv("TWINPATH_AD_CONFIG", config.c_str(), 1);
    if (bannerFromEnv) setenv("TWINPATH_AD_BANNER_ID", bannerFromEnv, 1);
    eng::AdSettings s =
        eng::LoadAdSettings([&](const std::string& line) { reports.push_back(line); });
    unsetenv("TWINPATH_AD_CONFIG");
    unsetenv("TWINPATH_AD_BANNER_ID");
    return s;
}

}  // namespace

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

TEST(AdSettings, FileThenEnvironmentWithEveryLineNotUnderstoodReported) {
    gametest::TempDir dir;
    std::string conf = dir.file("ads.conf");
    std::ofstream(conf) << "# test units\nAD_BANNER_ID = banner-from-file\n"
                           "AD_REWARD_ID=reward-from-file # trailing note\n"
                           "no equals sign here\nUNKNOWN = x\n\n  \t\n= lost\nTEST_ID = device-1\n";
    std::vector<std::string> reports;
    eng::AdSettings s = Load(conf, reports, "banner-from-env");
    EXPECT_EQ(s.bannerId, "banner-from-env");
    EXPECT_EQ(s.rewardedId, "reward-from-file");
    EXPECT_EQ(s.testDeviceId, "device-1");
    EXPECT_EQ(s.interstitialId, eng::AdSettings{}.interstitialId);
    EXPECT_EQ(reports,
              (std::vector<std::string>{
                  "ad settings " + conf + " line 4: not a setting (KEY = VALUE); it is ignored",
                  "ad settings " + conf + " line 5: unknown setting \"UNKNOWN\"; it is ignored",
                  "ad settings " + conf + " line 8: a value with no key; it is ignored",
              }));
}

TEST(AdSettings, AFileOfGarbageIsReportedInFewLines) {
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "\x01\x7f garbage\n";
    std::vector<std::string> reports;
    eng::AdSettings s;
    eng::ParseAdSettings(
        text, s, [&](const std::string& l) { reports.push_back(l); }, "ads.conf");
    ASSERT_EQ(reports.size(), 11u);
    EXPECT_EQ(reports[0], "ads.conf line 1: not a setting (KEY = VALUE); it is ignored");
    EXPECT_EQ(reports[10], "ads.conf: 490 more lines not understood; they are ignored");
    EXPECT_EQ(s.bannerId, eng::AdSettings{}.bannerId);
}

// Files that are not read at all: each is named in one line with the reason, the defaults stay,
// and the environment still applies. None of them may hold the program or exhaust its memory.
TEST(AdSettings, FilesThatAreRefused) {
    gametest::TempDir dir;
    const std::string fifo = dir.file("fifo"), big = dir.file("big.conf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(big) << "AD_BANNER_ID = from-a-big-file\n"
                       << std::string(eng::kMaxAdSettingsBytes, '#') << "\n";
    const struct {
        std::string path, why;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {dir.path(), "not a regular file"},
        {big, "larger than 65536 bytes"},
        {dir.file("missing.conf"), "cannot be opened (No such file or directory)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> reports;
        eng::AdSettings s = Load(c.path, reports, "banner-from-env");
        EXPECT_EQ(reports, std::vector<std::string>{"ad settings " + c.path + ": " + c.why +
                                                    "; the file is ignored"})
            << c.path;
        EXPECT_EQ(s.bannerId, "banner-from-env") << c.path;
        EXPECT_EQ(s.interstitialId, eng::AdSettings{}.interstitialId) << c.path;
    }
}

TEST(AdSettings, NoFileAtTheUsualPlaceIsNotAProblem) {
    gametest::TempDir dir;
    const char* home = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = home ? home : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    std::vector<std::string> reports;
    eng::AdSettings s =
        eng::LoadAdSettings([&](const std::string& line) { reports.push_back(line); });
    if (home)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(s.bannerId, eng::AdSettings{}.bannerId);
}
