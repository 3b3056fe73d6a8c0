// The preferences file reader. Any bytes: no crash, whatever it accepts is written back in a form
// it reads again to the same store, and no float read from it is NaN or infinite. Built stores:
// every store the writer writes reads back whole, so no key or value can make the records
// unreadable.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "platform/system/PrefsText.h"

namespace {

using Store = eng::PrefsMap;

// Floats compare by their bits, except that every NaN equals every other: the text form keeps a
// NaN but not its payload bits.
bool SameStore(const Store& a, const Store& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const float* fa = std::get_if<float>(&ia->second)) {
            float fb = std::get<float>(ib->second);
            if (std::isnan(*fa) && std::isnan(fb)) continue;
            if (std::memcmp(fa, &fb, sizeof fb) != 0) return false;
        } else if (std::get<int>(ia->second) != std::get<int>(ib->second)) {
            return false;
        }
    }
    return true;
}

void ExpectRoundTrip(const Store& store) {
    const std::string text = eng::EncodePrefs(store);
    Store back;
    if (!eng::DecodePrefs(text, back)) __builtin_trap();
    if (!SameStore(store, back)) __builtin_trap();
    if (eng::EncodePrefs(back) != text) __builtin_trap();
}

// A store built from the bytes: entries of [kind][4 value bytes][key length][key bytes].
Store BuildStore(const uint8_t* data, size_t size) {
    Store out;
    size_t i = 0;
    while (i + 6 <= size) {
        const bool isFloat = data[i] & 1;
        uint32_t bits;
        std::memcpy(&bits, data + i + 1, 4);
        size_t len = data[i + 5];
        i += 6;
        len = std::min(len, size - i);
        std::string key(reinterpret_cast<const char*>(data + i), len);
        i += len;
        if (isFloat) {
            float f;
            std::memcpy(&f, &bits, 4);
            out[key] = f;
        } else {
            out[key] = static_cast<int>(bits);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Store read;
    if (eng::DecodePrefs(text, read)) {
        ExpectRoundTrip(read);
        const eng::PrefsImage image(read);
        for (const auto& entry : read)
            if (!std::isfinite(image.getFloat(entry.first))) __builtin_trap();
    }
    ExpectRoundTrip(BuildStore(data, size));
    return 0;
}
