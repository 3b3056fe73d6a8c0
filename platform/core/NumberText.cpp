#include "platform/NumberText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace eng {

namespace {

// A nonnegative integer, 32-bit limbs from the low end, large enough for the exact decimal
// expansion of any double (the smallest, 2^-1074, is an integer of 2,547 bits over 10^1074) and
// for every product the float reader compares (under 700 bits).
class BigNum {
  public:
    explicit BigNum(uint64_t v) {
        for (; v; v >>= 32)
            limb_[size_++] = static_cast<uint32_t>(v);
    }

    bool isZero() const { return size_ == 0; }

    // *this = *this * m + add.
    void mulAdd(uint32_t m, uint32_t add) {
        uint64_t carry = add;
        for (int i = 0; i < size_; ++i) {
            const uint64_t p = uint64_t{limb_[i]} * m + carry;
            limb_[i] = static_cast<uint32_t>(p);
            carry = p >> 32;
        }
        if (carry) limb_[size_++] = static_cast<uint32_t>(carry);
    }

    void mulPow5(int n) {
        constexpr uint32_t kPow5_13 = 1220703125;  // the largest power of 5 in 32 bits
        for (; n >= 13; n -= 13)
            mulAdd(kPow5_13, 0);
        uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 5;
        mulAdd(rest, 0);
    }

    void shiftLeft(int bits) {
        if (isZero() || bits == 0) return;
        const int words = bits / 32, r = bits % 32;
        limb_[size_] = 0;
        for (int i = size_; i >= 0; --i) {
            const uint32_t lo = i > 0 && r ? limb_[i - 1] >> (32 - r) : 0;
            limb_[i + words] = (limb_[i] << r) | lo;
        }
        for (int i = 0; i < words; ++i)
            limb_[i] = 0;
        size_ += words + 1;
        trim();
    }

    // *this /= d; the remainder.
    uint32_t divSmall(uint32_t d) {
        uint64_t rem = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const uint64_t cur = (rem << 32) | limb_[i];
            limb_[i] = static_cast<uint32_t>(cur / d);
            rem = cur % d;
        }
        trim();
        return static_cast<uint32_t>(rem);
    }

    // The decimal digits, most significant first ("" for zero).
    std::string decimal() const {
        BigNum n = *this;
        std::string low;  // least significant digit first
        while (!n.isZero()) {
            uint32_t chunk = n.divSmall(1000000000);
            for (int k = 0; k < 9; ++k, chunk /= 10)
                low += static_cast<char>('0' + chunk % 10);
        }
        while (!low.empty() && low.back() == '0')
            low.pop_back();
        return std::string(low.rbegin(), low.rend());
    }

    friend int Compare(const BigNum& a, const BigNum& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
        return 0;
    }

  private:
    void trim() {
        while (size_ > 0 && limb_[size_ - 1] == 0)
            --size_;
    }

    std::array<uint32_t, 84> limb_{};
    int size_ = 0;
};

template <typename To, typename From>
To Bits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

constexpr uint32_t kFloatInfBits = 0x7f800000;

// The sign of D * 10^E - (the point halfway between the float of `bits` and the next one up).
int CompareToMidAbove(const BigNum& d, int e10, uint32_t bits) {
    const uint32_t field = bits >> 23, frac = bits & 0x7fffff;
    const uint32_t m = field ? frac | 0x800000 : frac;
    const int e2 = field ? static_cast<int>(field) - 150 : -149;
    // The float is m * 2^e2 and the next one up lies 2^e2 above it: halfway is (2m + 1) * 2^(e2-1).
    BigNum lhs = d, rhs(2 * uint64_t{m} + 1);
    const int q = e2 - 1;
    // D * 5^E * 2^E against (2m + 1) * 2^q, with the powers of five and two moved to one side.
    if (e10 >= 0)
        lhs.mulPow5(e10);
    else
        rhs.mulPow5(-e10);
    if (e10 - q > 0)
        lhs.shiftLeft(e10 - q);
    else
        rhs.shiftLeft(q - e10);
    return Compare(lhs, rhs);
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != lower[i]) return false;
    return true;
}

}  // namespace

std::string FormatG(double value, int precision) {
    if (precision < 0) precision = 6;  // as printf takes a negative precision: as none
    if (precision == 0) precision = 1;
    const size_t p = static_cast<size_t>(precision);
    std::string out = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return out + "nan";
    if (std::isinf(value)) return out + "inf";
    if (value == 0) return out + "0";

    // The exact value: m * 2^e2, written as the integer `digits` times 10^e10.
    const uint64_t bits = Bits<uint64_t>(std::fabs(value));
    const int field = static_cast<int>(bits >> 52);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int e2 = -1074;
    if (field) {
        m |= uint64_t{1} << 52;
        e2 = field - 1075;
    }
    for (; (m & 1) == 0; m >>= 1)
        ++e2;  // fewer factors to carry
    BigNum n(m);
    int e10 = 0;
    if (e2 >= 0) {
        n.shiftLeft(e2);
    } else {
        n.mulPow5(-e2);  // m * 2^e2 = m * 5^-e2 * 10^e2
        e10 = e2;
    }
    std::string digits = n.decimal();
    int exp10 = static_cast<int>(digits.size()) - 1 + e10;  // of the first digit

    // Rounded to `precision` digits, half to even.
    if (digits.size() > p) {
        const char next = digits[p];
        const bool beyond = digits.find_first_not_of('0', p + 1) != std::string::npos;
        const bool up = next > '5' || (next == '5' && (beyond || (digits[p - 1] - '0') % 2));
        digits.resize(p);
        if (up) {
            size_t i = p;
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exp10;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    if (exp10 >= -4 && exp10 < precision) {  // fixed notation
        if (exp10 < 0)
            return out + "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
        const size_t whole = static_cast<size_t>(exp10) + 1;
        if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
        return out + digits.substr(0, whole) + "." + digits.substr(whole);
    }
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exp10 < 0 ? "e-" : "e+";
    AppendDecimal(out, exp10 < 0 ? -exp10 : exp10, 2);
    return out;
}

bool ParseFloat(std::string_view text, float& value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    const std::string_view rest = text.substr(i);
    if (EqualsIgnoringCase(rest, "inf") || EqualsIgnoringCase(rest, "infinity")) {
        value = negative ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
        return true;
    }
    if (EqualsIgnoringCase(rest, "nan")) {
        value = std::copysign(std::numeric_limits<float>::quiet_NaN(), negative ? -1.0f : 1.0f);
        return true;
    }

    // The significant digits, and the power of ten just above the first of them. A midpoint
    // between two floats has at most 114 significant digits, so the first 120 and whether any
    // digit after them is nonzero decide the rounding as all of them would.
    constexpr int kKept = 120;
    char kept[kKept + 1];
    int count = 0;
    bool droppedNonzero = false, anyDigit = false, point = false;
    long long above = 0;  // the value lies in [10^(above-1), 10^above)
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        anyDigit = true;
        if (count == 0 && c == '0') {  // a leading zero
            if (point) --above;
            continue;
        }
        if (count < kKept)
            kept[count++] = c;
        else if (c != '0')
            droppedNonzero = true;
        if (!point) ++above;
    }
    if (!anyDigit) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool minus = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (i == text.size()) return false;
        long long exp = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (exp < 1000000000000000) exp = exp * 10 + (text[i] - '0');  // past any text's length
        above += minus ? -exp : exp;
    }
    if (i != text.size()) return false;

    const float sign = negative ? -1.0f : 1.0f;
    // Nothing from 10^39 up stays finite; nothing under 10^-46 (below half the smallest float
    // over zero, 2^-150) rounds to more than zero.
    if (count == 0 || above < -45) return value = std::copysign(0.0f, sign), true;
    if (above > 39) return value = sign * std::numeric_limits<float>::infinity(), true;
    // Dropped digits stand as one more 1: the value stays strictly between the same two
    // neighbouring midpoints, and never lands on one.
    if (droppedNonzero) kept[count++] = '1';
    const int e10 = static_cast<int>(above) - count;  // the value is (kept digits) * 10^e10

    // A first guess through double arithmetic (within a unit of the last place of the float),
    // then the exact comparisons with the midpoints around it settle the rounding.
    uint64_t lead = 0;
    const int leadDigits = count < 19 ? count : 19;
    for (int k = 0; k < leadDigits; ++k)
        lead = lead * 10 + static_cast<uint64_t>(kept[k] - '0');
    const int scale = static_cast<int>(above) - leadDigits;
    double power = 1;
    for (int k = 0; k < (scale < 0 ? -scale : scale); ++k)
        power *= 10;
    const double guess =
        scale < 0 ? static_cast<double>(lead) / power : static_cast<double>(lead) * power;
    uint32_t bits = guess > std::numeric_limits<float>::max()
                        ? kFloatInfBits
                        : Bits<uint32_t>(static_cast<float>(guess));

    BigNum d(0);
    for (int k = 0; k < count; ++k)
        d.mulAdd(10, static_cast<uint32_t>(kept[k] - '0'));
    for (;;) {
        if (bits < kFloatInfBits) {
            const int c = CompareToMidAbove(d, e10, bits);
            if (c > 0 || (c == 0 && (bits & 1))) {  // a tie goes to the even neighbour
                ++bits;
                continue;
            }
        }
        if (bits > 0) {
            const int c = CompareToMidAbove(d, e10, bits - 1);
            if (c < 0 || (c == 0 && !((bits - 1) & 1))) {
                --bits;
                continue;
            }
        }
        break;
    }
    value = std::copysign(Bits<float>(bits), sign);
    return true;
}

void AppendDecimal(std::string& out, long long value, int width) {
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) out += '-';
    for (int pad = width - n - (value < 0); pad > 0; --pad)
        out += '0';
    while (n > 0)
        out += digits[--n];
}

void AppendHex(std::string& out, unsigned long long value, int width, bool capitals) {
    const char* const hex = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int n = 0;
    do {
        digits[n++] = hex[value % 16];
        value /= 16;
    } while (value);
    for (int pad = width - n; pad > 0; --pad)
        out += '0';
    while (n > 0)
        out += digits[--n];
}

}  // namespace eng
