// The moments of a game that a screenshot can be taken at (--shot MOMENT=FILE), as a set that
// costs one word, so that the loop can ask about them every frame without allocating.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

enum class Moment : uint8_t {
    Menu,
    MenuLater,
    Help,
    Play,
    Cursor,
    Selected,
    Line,
    Hint,
    Paused,
    Final,
    Record
};

// The names the command line gives them, in the order of the enum.
inline constexpr std::array<std::string_view, 11> kMomentNames = {
    "menu", "menu_later", "help",   "play",  "cursor", "selected",
    "line", "hint",       "paused", "final", "record"};

// The moment called `name`, or nothing when no moment has that name.
inline std::optional<Moment> MomentNamed(std::string_view name) {
    for (size_t i = 0; i < kMomentNames.size(); ++i)
        if (kMomentNames[i] == name) return static_cast<Moment>(i);
    return std::nullopt;
}

// The frame of a shot named "fN" (N from 1, written plainly), or 0 for any other name.
inline int FrameOfShot(std::string_view moment) {
    if (moment.size() < 2 || moment[0] != 'f' || moment[1] == '0') return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(moment.data() + 1, moment.data() + moment.size(), n);
    return ec == std::errc{} && end == moment.data() + moment.size() ? n : 0;
}

class Moments {
  public:
    void add(Moment m) { bits_ |= bit(m); }
    bool has(Moment m) const { return (bits_ & bit(m)) != 0; }
    bool empty() const { return bits_ == 0; }

  private:
    static uint32_t bit(Moment m) { return 1u << static_cast<unsigned>(m); }
    uint32_t bits_ = 0;
};

}  // namespace app
