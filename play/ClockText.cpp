#include "play/ClockText.h"

#include <cmath>
#include <cstdio>

long long ClockSeconds(float seconds) {
    // A duration at millisecond precision, the nearest millisecond; its whole seconds,
    // truncated toward zero like the parts of a duration.
    return std::llround(static_cast<double>(seconds) * 1000.0) / 1000;
}

std::string FormatClock(float seconds) {
    // Whole minutes and seconds of the duration.
    long long totalSeconds = ClockSeconds(seconds);
    long long minutes = totalSeconds / 60;
    long long secs = totalSeconds % 60;
    char buf[48];
    auto field = [](char* out, size_t n, long long v) {
        if (v < 0)
            std::snprintf(out, n, "-%02lld", -v);
        else
            std::snprintf(out, n, "%02lld", v);
    };
    char a[24], b[24];
    field(a, sizeof a, minutes);
    field(b, sizeof b, secs);
    std::snprintf(buf, sizeof buf, "%s:%s", a, b);
    return buf;
}
