// The clock's text: minutes and seconds of a duration at millisecond precision.
#include "play/ClockText.h"

#include <gtest/gtest.h>

TEST(ClockText, MinutesAndSecondsOfTheNearestMillisecond) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0, "00:00"},        {425, "07:05"},      {7384, "123:04"},
                 {59.9996f, "01:00"}, {59.9994f, "00:59"}, {3600, "60:00"}};
    for (auto& c : cases)
        EXPECT_EQ(FormatClock(c.seconds), c.text) << c.seconds;
}
