/*
 * Gives the local calendar date and the clamped time between frames.
 */
#include "app/common/ProgramClock.h"

#include <algorithm>
#include <ctime>

namespace app {

eng::Date Today() {
    std::time_t now = std::time(nullptr);
    // tm counts years from 1900 and months from 0: 100 and 0 become year 2000, month 1.
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

double FrameClock::advance(double nowSeconds, double maxSeconds) {
    const double dt = std::clamp(nowSeconds - last_, 0.0, maxSeconds);
    // Moves on even when dt was clamped, so the excess is dropped: from 10 s to 13 s gives 0.25,
    // and the next call counts from 13.
    last_ = nowSeconds;
    return dt;
}

}  // namespace app
