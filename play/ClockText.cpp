#include "play/ClockText.h"

#include <cmath>

#include "platform/NumberText.h"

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
    // Each part two digits at least; a negative one (a clock gone wrong) keeps its minus sign
    // ahead of them.
    auto field = [](std::string& out, long long v) {
        if (v < 0) out += '-';
        eng::AppendDecimal(out, v < 0 ? -v : v, 2);
    };
    std::string text;
    field(text, minutes);
    text += ':';
    field(text, secs);
    return text;
}
