// The tile-name decoder. Any name: no crash, and it agrees with the name rule "MJ:i:x:y" (one or
// two digits per coordinate): a name whose coordinates are digits decodes to exactly them when
// they lie inside the grids; any other name is refused.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "board/MakeCube.h"

namespace {

bool Digit(std::string_view s, size_t i) {
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

// One or two digits right after position `colon`.
std::optional<int> Coordinate(std::string_view s, size_t colon) {
    if (!Digit(s, colon + 1)) return std::nullopt;
    int v = s[colon + 1] - '0';
    if (Digit(s, colon + 2)) v = 10 * v + (s[colon + 2] - '0');
    return v;
}

std::optional<std::pair<int, int>> Reference(std::string_view s) {
    size_t c1 = s.find(':');
    if (c1 == s.npos) return std::nullopt;
    size_t c2 = s.find(':', c1 + 1);
    if (c2 == s.npos) return std::nullopt;
    size_t c3 = s.find(':', c2 + 1);
    if (c3 == s.npos) return std::nullopt;
    auto x = Coordinate(s, c2), y = Coordinate(s, c3);
    if (!x || !y || *x >= MakeCube::GridSide || *y >= MakeCube::GridSide) return std::nullopt;
    return std::make_pair(*x, *y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    MakeCube board;
    const bool ok = board.GetTouchedIndexXY(name);
    const auto ref = Reference(name);
    if (ok != ref.has_value()) __builtin_trap();
    if (ok && (board.TouchLocXR != ref->first || board.TouchLocYR != ref->second)) __builtin_trap();
    return 0;
}
