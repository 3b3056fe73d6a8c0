// Numbers as text, written and read exactly as the C library's printf and strtof do for the forms
// the game uses, with no long-double arithmetic: in the browser build the C library reads every
// decimal through a 128-bit soft-float scanner and carries a general formatter, several
// kilobytes of every download for the few numbers the game writes and reads.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// printf's "%.*g" of `value`: `precision` significant digits (0 counts as 1) in fixed or
// exponent notation, whichever "%g" chooses, trailing zeros dropped; "inf", "nan", "-0" as
// printf writes them. The digits are those of the value's exact decimal expansion, rounded half
// to even, as a correctly rounding printf gives them.
std::string FormatG(double value, int precision = 6);

// The float a decimal text stands for, correctly rounded (to nearest, ties to even) as strtof
// reads it: an optional sign, digits with an optional point ("1.", ".5"), an optional exponent
// (e or E, an optional sign, digits); or inf, infinity, nan in any case. The whole text must be
// the number. False, `value` untouched, for anything else: an empty text, spaces, the
// hexadecimal form (no writer of a store makes those).
bool ParseFloat(std::string_view text, float& value);

// `value` in decimal, zero-padded to `width` characters with a minus sign counted: printf's
// "%0*lld".
void AppendDecimal(std::string& out, long long value, int width = 0);

// `value` in hexadecimal, zero-padded to `width` digits: printf's "%0*llX", or "%0*llx" without
// `capitals`.
void AppendHex(std::string& out, unsigned long long value, int width, bool capitals);

}  // namespace eng
