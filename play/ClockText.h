// The clock's text: how the play screen and the records show a duration.
#pragma once

#include <string>

// "mm:ss" of a time in seconds, rounded to the millisecond; minutes may exceed two digits.
std::string FormatClock(float seconds);
// The whole seconds FormatClock shows for a duration.
long long ClockSeconds(float seconds);
