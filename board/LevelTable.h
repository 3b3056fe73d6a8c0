// LevelTable: the built-in level maps, one set of introductory maps and one table per mode.
#pragma once

#include <array>
#include <string_view>

class LevelTable {
  public:
    // Easy-mode introductory maps, stages 0 to 2 of games played before any game was finished.
    static const std::array<std::string_view, 3> TabDefED0;
    // Easy mode: 7 cells by 8 rows.
    static const std::array<std::string_view, 44> TabDefE0;
    // Hard mode: 9 cells by 10 rows.
    static const std::array<std::string_view, 44> TabDefH0;
};
