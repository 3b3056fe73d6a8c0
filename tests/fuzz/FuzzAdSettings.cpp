// The ad settings reader. Any text: no crash; every value it takes is trimmed and free of
// comments and line breaks, and the settings it gives, written out as a settings file, read back
// to the same settings.
#include <cstdint>
#include <string>

#include "platform/ads/AdSettings.h"

namespace {

bool Clean(const std::string& v) {
    if (v.find_first_of("#\n") != std::string::npos) return false;
    if (v.empty()) return true;
    const std::string space = " \t\r";
    return space.find(v.front()) == std::string::npos && space.find(v.back()) == std::string::npos;
}

bool Same(const eng::AdSettings& a, const eng::AdSettings& b) {
    return a.bannerId == b.bannerId && a.interstitialId == b.interstitialId &&
           a.rewardedId == b.rewardedId && a.appId == b.appId && a.testDeviceId == b.testDeviceId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::AdSettings s;
    eng::ParseAdSettings(text, s);
    for (const std::string* v :
         {&s.bannerId, &s.interstitialId, &s.rewardedId, &s.appId, &s.testDeviceId})
        if (!Clean(*v)) __builtin_trap();

    const std::string written = "AD_BANNER_ID = " + s.bannerId +
                                "\nAD_INTER_ID = " + s.interstitialId +
                                "\nAD_REWARD_ID = " + s.rewardedId + "\nAPPID = " + s.appId +
                                "\nTEST_ID = " + s.testDeviceId + "\n";
    eng::AdSettings back;
    eng::ParseAdSettings(written, back);
    if (!Same(s, back)) __builtin_trap();
    return 0;
}
