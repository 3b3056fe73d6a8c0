// Numbers as text: held to the C library's printf and strtof (correctly rounding ones on the
// machines the tests run on), which the game's own writer and reader stand in for. Floats read
// back bit for bit; awkward texts (exact midpoints between floats, a digit past them, hundreds of
// digits, the edges of the range) round as strtof rounds them.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/NumberText.h"

namespace {

// The precision is passed before the value, so the format must take it through a star, as "%.*g"
// does. The buffer holds the longest text asked for here, 800 significant digits with sign, point
// and exponent; snprintf would cut a longer one short without a word.
std::string Printf(const char* format, double v, int precision) {
    char buf[1200];
    std::snprintf(buf, sizeof buf, format, precision, v);
    return buf;
}

// Comparing bits tells -0 from 0, which compare equal as floats, and lets two NaNs match, which
// compare unequal.
uint32_t FloatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

double DoubleFromBits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// What strtof makes of the whole text; nothing when it stops short of the end.
std::optional<float> Strtof(const std::string& text) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof sets end to the first character it did not take: for "1e" it reads 1 and stops at the
    // "e", so the text counts as refused. An empty text needs its own test, because there end
    // already points at the terminator.
    if (text.empty() || *end) return std::nullopt;
    return v;
}

std::optional<float> Parse(const std::string& text) {
    // A marker value, so that a refusing ParseFloat which still writes to its output is noticed.
    float v = -123.0f;
    if (!eng::ParseFloat(text, v)) {
        EXPECT_EQ(v, -123.0f) << "a refused text leaves the value alone: " << text;
        return std::nullopt;
    }
    return v;
}

void ExpectReadsAsStrtof(const std::string& text) {
    const std::optional<float> want = Strtof(text), got = Parse(text);
    // Both must agree on refusing before either value is read. A failed ASSERT leaves only this
    // helper, so the caller goes on with its next text.
    ASSERT_EQ(got.has_value(), want.has_value()) << '"' << text << '"';
    if (want) {
        EXPECT_EQ(FloatBits(*got), FloatBits(*want)) << '"' << text << '"';
    }
}

// Every float kind: zeros, the smallest and largest of each range, powers of two and ten and
// their neighbours, and random bit patterns (subnormals, NaNs and infinities among them).
std::vector<float> Floats() {
    // Some literals round on the way in: 16777217 is a tie between 16777216 and 16777218 and
    // becomes 16777216, and 1e-45 becomes the smallest subnormal.
    std::vector<float> out = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              0.1f,
                              61.25f,
                              1.0f / 3.0f,
                              FLT_MIN,
                              -FLT_MIN,
                              FLT_MAX,
                              -FLT_MAX,
                              FLT_TRUE_MIN,
                              2 * FLT_TRUE_MIN,
                              FLT_MIN - FLT_TRUE_MIN,
                              12.345678f,
                              1e-40f,
                              16777216.0f,
                              16777217.0f,
                              3.4e38f,
                              1e-45f};
    // From the smallest subnormal, 2^-149, to the largest power of two a float holds. The spacing
    // of floats changes at powers of two, so the neighbours below and above can lie at different
    // distances.
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e);
        out.insert(out.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)});
    }
    // Here strtof gives the float nearest to each power of ten, without the error that repeated
    // multiplying would gather.
    for (int e = -45; e <= 38; ++e) {
        const float p = std::strtof(("1e" + std::to_string(e)).c_str(), nullptr);
        out.insert(out.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)});
    }
    // A fixed seed gives the same floats on each run, so a failure can be repeated.
    std::mt19937 rng(20261226);
    for (int i = 0; i < 200000; ++i)
        out.push_back(FromBits(static_cast<uint32_t>(rng())));
    return out;
}

TEST(NumberText, FormatGWritesWhatPrintfWrites) {
    const double specials[] = {0.0,         -0.0,           1.0,    0.5,           1.5,
                               2.5,         0.125,          0.0001, 0.00001,       123456.0,
                               999999.5,    9999995.0,      1e100,  1e-300,        DBL_MAX,
                               DBL_MIN,     -DBL_TRUE_MIN,  4.35,   0.3,           1e21,
                               INFINITY,    -INFINITY,      NAN,    -NAN,          100.0,
                               99.99999999, 0.000099999995, 1e15,   123456789012.0};
    // For %g a precision of 0 counts as 1, and a negative one counts as not given, which means 6.
    const int precisions[] = {0, 1, 2, 3, 6, 9, 17, 30, -1};
    for (double v : specials)
        for (int p : precisions)
            EXPECT_EQ(eng::FormatG(v, p), Printf("%.*g", v, p)) << v << " at " << p;
    EXPECT_EQ(eng::FormatG(4.35), Printf("%.*g", 4.35, 6)) << "six digits unless asked";
    // The whole exact expansion: far more digits than any double has.
    EXPECT_EQ(eng::FormatG(DBL_TRUE_MIN, 800), Printf("%.*g", DBL_TRUE_MIN, 800));
    // DBL_MAX has 309 digits before the point; its exponent, 308, is below the precision of 400,
    // so %g writes it out without an exponent.
    EXPECT_EQ(eng::FormatG(DBL_MAX, 400), Printf("%.*g", DBL_MAX, 400));

    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const double v = DoubleFromBits(rng());
        // Cycles through the precisions, so each one meets a share of the random values.
        const int p = precisions[i % std::size(precisions)];
        ASSERT_EQ(eng::FormatG(v, p), Printf("%.*g", v, p)) << "bits " << std::hexfloat << v;
    }
    for (float f : Floats()) {
        const double v = f;
        ASSERT_EQ(eng::FormatG(v, 9), Printf("%.*g", v, 9)) << std::hexfloat << v;
        ASSERT_EQ(eng::FormatG(v, 6), Printf("%.*g", v, 6)) << std::hexfloat << v;
    }
}

// Nine significant digits are enough to tell any two neighbouring floats apart, so writing with
// FormatG and reading with ParseFloat must lose nothing.
TEST(NumberText, FloatsWrittenAtNineDigitsReadBackBitForBit) {
    for (float f : Floats()) {
        const std::string text = eng::FormatG(f, 9);
        const std::optional<float> back = Parse(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The text of a NaN does not carry its payload bits, so only its being a NaN can be asked
        // for.
        if (std::isnan(f)) {
            EXPECT_TRUE(std::isnan(*back)) << text;
            continue;
        }
        ASSERT_EQ(FloatBits(*back), FloatBits(f)) << text;
        ASSERT_EQ(FloatBits(*back), FloatBits(*Strtof(text))) << text;
    }
}

TEST(NumberText, TextsRoundAsStrtofRoundsThem) {
    // Around the top of the range, 3.4028235677973366e38 lies just under the midpoint between
    // FLT_MAX and 2^128 and reads as FLT_MAX, while the same text ending in 67 lies above it and
    // reads as infinity. The three long texts sit at, above and below half the smallest subnormal:
    // the tie goes to zero, and only the one ending in 626 rounds up.
    const char* texts[] = {
        "0",
        "-0",
        "+0",
        "00000",
        "0.0",
        "0e999999999999",
        "-0e-5",
        "1",
        "-1",
        "+1",
        "1.",
        ".5",
        "-.5",
        "1e5",
        "1E5",
        "1e+5",
        "1e-5",
        "1.5e3",
        "00012.500",
        "0.000123",
        "1e38",
        "3.4e38",
        "3.40282347e38",
        "3.40282356e38",
        "3.40282357e38",
        "3.4028235677973366e38",
        "3.4028235677973367e38",
        "1e39",
        "-1e39",
        "1e400",
        "1e99999999999999999999",
        "1e-38",
        "1.17549435e-38",
        "1e-40",
        "1.4e-45",
        "1.401298464e-45",
        "7.006e-46",
        "7.0064923216e-46",
        "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
        "094181060791015625e-46",
        "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
        "094181060791015626e-46",
        "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
        "094181060791015624e-46",
        "2.1019476964872256e-45",
        "1e-46",
        "1e-50",
        "1e-99999999999999",
        "16777217",
        "16777218",
        "16777219",
        "33554435",
        "0.1",
        "0.2",
        "0.3",
        "61.25",
        "123456789012345678901234567890",
        "inf",
        "-inf",
        "INF",
        "Infinity",
        "-infinity",
        "nan",
        "NaN",
        "-nan",
        "1e",
        "1e+",
        "e5",
        ".",
        "-",
        "+",
        "",
        "1.2.3",
        "--1",
        "1-",
        "1e5.0",
        "inf5",
        "infin",
        "nanx",
        "1x",
        "1,5",
        "١"};
    for (const char* t : texts)
        ExpectReadsAsStrtof(t);

    // Forms strtof takes that no writer of a store makes: refused.
    for (const char* t : {"0x1p3", "0X1.8P1", " 1", "\t1", "nan(1)", "1 "})
        EXPECT_FALSE(Parse(t).has_value()) << '"' << t << '"';
}

// The hard cases of a reader: the exact midpoint between two neighbouring floats (a tie, which
// goes to the even one), a digit above it, and the double just under it, each written out in
// all its digits.
TEST(NumberText, MidpointsBetweenFloatsRoundToTheEvenNeighbour) {
    std::vector<float> lows = {0.0f, FLT_TRUE_MIN, FLT_MIN, 1.0f, 16777216.0f, FLT_MAX};
    std::mt19937 rng(99);
    for (int i = 0; i < 3000; ++i) {
        // The sign is dropped because each midpoint is also tried with a minus in front.
        const float f = std::fabs(FromBits(static_cast<uint32_t>(rng())));
        if (std::isfinite(f)) lows.push_back(f);
    }
    for (float low : lows) {
        // The neighbour above FLT_MAX is infinity, which has no midpoint; 2^128 is where the next
        // float would lie. A value at or past that midpoint rounds to infinity.
        const double high = low == FLT_MAX ? std::ldexp(1.0, 128)
                                           : static_cast<double>(std::nextafter(low, INFINITY));
        const double mid = (static_cast<double>(low) + high) / 2;  // exact in a double
        // %g drops trailing zeros, so 800 digits give the exact value and no padding.
        const std::string exact = Printf("%.*g", mid, 800);
        ExpectReadsAsStrtof(exact);
        ExpectReadsAsStrtof("-" + exact);
        const std::string mantissa = exact.substr(0, exact.find('e'));
        const std::string exponent =
            exact.find('e') == std::string::npos ? "" : exact.substr(exact.find('e'));
        // A whole number such as 16777217 needs a point first, or the added zeros would multiply
        // it. With them it becomes 16777217.000...01, just past the tie, and must round up to
        // 16777218.
        const std::string point = mantissa.find('.') == std::string::npos ? "." : "";
        ExpectReadsAsStrtof(mantissa + point + std::string(200, '0') + "1" + exponent);
        // The doubles next to the midpoint on either side must round to different floats, low and
        // high.
        ExpectReadsAsStrtof(Printf("%.*g", std::nextafter(mid, 0.0), 800));
        ExpectReadsAsStrtof(Printf("%.*g", std::nextafter(mid, INFINITY), 800));
    }
    // Many digits before the point and after it, and a value written with leading zeros.
    ExpectReadsAsStrtof(std::string(300, '9'));
    ExpectReadsAsStrtof(std::string(45, '9'));
    // Digits and exponent must be weighed together: this is 1e-61 times 1e60, or 0.1. Of the
    // longer texts below, the second is 1 and the last 1.5, though their exponents alone are far
    // out of a float's range.
    ExpectReadsAsStrtof("0." + std::string(60, '0') + "1e60");
    ExpectReadsAsStrtof("0." + std::string(100000, '0') + "1");
    ExpectReadsAsStrtof("1" + std::string(100000, '0') + "e-100000");
    ExpectReadsAsStrtof("0." + std::string(1000000, '0') + "15e1000001");
}

TEST(NumberText, IntegersAsPrintfPadsThem) {
    // LLONG_MIN has no positive counterpart in a long long, so a writer that simply negates it
    // would overflow.
    const long long values[] = {0,    1,     -1,        7,       -7,      42,        99,       100,
                                2026, -2026, 123456789, INT_MAX, INT_MIN, LLONG_MAX, LLONG_MIN};
    for (long long v : values) {
        // The width counts the minus sign, so -7 at width 4 is "-007". A number longer than the
        // width is written whole.
        for (int width : {0, 1, 2, 4, 8, 25}) {
            // The leading "x" shows that AppendDecimal adds to the text and does not replace it.
            std::string got = "x";
            eng::AppendDecimal(got, v, width);
            char want[64];
            std::snprintf(want, sizeof want, "x%0*lld", width, v);
            EXPECT_EQ(got, want) << v << " width " << width;

            // A negative value wraps modulo 2^64, so -1 is written as sixteen F digits.
            const auto u = static_cast<unsigned long long>(v);
            for (bool capitals : {true, false}) {
                std::string hex;
                eng::AppendHex(hex, u, width, capitals);
                std::snprintf(want, sizeof want, capitals ? "%0*llX" : "%0*llx", width, u);
                EXPECT_EQ(hex, want) << u << " width " << width;
            }
        }
    }
}

}  // namespace
