// StartScript: the start-up controller, alive for the whole app; serves advertising requests.
#pragma once

#include <string>

#include "platform/Engine.h"

class StartScript : public eng::Script<StartScript> {
public:
    static inline thread_local std::string Langauge;
    static inline thread_local int SystemNowYear = 0;
    // Requests to the advertising step machine.
    static inline thread_local bool InterstitialShowFlag = false;
    static inline thread_local bool InterstitialReloadFlag = false;
    static inline thread_local bool InterstitialCloseFlag = false;
    static inline thread_local bool BannerViewReloadFlag = false;
    static inline thread_local bool BannerViewCloseFlag = false;

    static void ResetStatics() {
        Langauge.clear();
        SystemNowYear = 0;
        InterstitialShowFlag = InterstitialReloadFlag = InterstitialCloseFlag = false;
        BannerViewReloadFlag = BannerViewCloseFlag = false;
    }
};
