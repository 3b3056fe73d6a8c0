#include "platform/ads/AdSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string* Field(AdSettings& s, const std::string& key) {
    if (key == "AD_BANNER_ID") return &s.bannerId;
    if (key == "AD_INTER_ID") return &s.interstitialId;
    if (key == "AD_REWARD_ID") return &s.rewardedId;
    if (key == "APPID") return &s.appId;
    if (key == "TEST_ID") return &s.testDeviceId;
    return nullptr;
}

std::string ConfigPath() {
    if (const char* p = std::getenv("TWINPATH_AD_CONFIG"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/twinpath/ads.conf";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.config/twinpath/ads.conf";
    return "";
}

}  // namespace

void ParseAdSettings(const std::string& text, AdSettings& settings) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (std::string* f = Field(settings, Trim(line.substr(0, eq))))
            *f = Trim(line.substr(eq + 1));
    }
}

AdSettings LoadAdSettings() {
    AdSettings s;
    std::string path = ConfigPath();
    if (!path.empty()) {
        std::ifstream f(path);
        if (f) {
            std::stringstream buf;
            buf << f.rdbuf();
            ParseAdSettings(buf.str(), s);
        }
    }
    const struct {
        const char* env;
        std::string AdSettings::*field;
    } vars[] = {{"TWINPATH_AD_BANNER_ID", &AdSettings::bannerId},
                {"TWINPATH_AD_INTER_ID", &AdSettings::interstitialId},
                {"TWINPATH_AD_REWARD_ID", &AdSettings::rewardedId},
                {"TWINPATH_APPID", &AdSettings::appId},
                {"TWINPATH_TEST_ID", &AdSettings::testDeviceId}};
    for (const auto& v : vars)
        if (const char* value = std::getenv(v.env)) s.*(v.field) = value;
    return s;
}

}  // namespace eng
