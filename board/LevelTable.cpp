#include "board/LevelTable.h"

// Kept one map per line, exactly as the maps are written.
// clang-format off
// Map text: '.' tile cell, 'x' open cell, 's' obstacle, '-' ends a row, 'z' ends the map.
const std::array<std::string_view, 3> LevelTable::TabDefED0 = {
    "xxxxxxx-x..x..x-x.xxx.x-xxxxxxx-xxxxxxx-x.xxx.x-x..x..x-xxxxxxx-z",  // 0: 12 tiles, 0 obstacles
    "xxxxxxx-...x...-...x...-xxx.xxx-xxx.xxx-...x...-...x...-xxxxxxx-z",  // 1: 26 tiles, 0 obstacles
    ".......-...x...-..xxx..-xxxxxxx-xxxxxxx-..xxx..-...x...-.......-z",  // 2: 34 tiles, 0 obstacles
};

const std::array<std::string_view, 44> LevelTable::TabDefE0 = {
    "...x...-...x...-...x...-xxxsxxx-xxxsxxx-...x...-...x...-...x...-z",  // 0: 36 tiles, 2 obstacles
    "...x...-...x...-...x...-xx...xx-xx...xx-...x...-...x...-...x...-z",  // 1: 42 tiles, 0 obstacles
    ".......-xxxxxxx-.......-xxxxxxx-.......-xxxxxxx-.......-xxxxxxx-z",  // 2: 28 tiles, 0 obstacles
    ".......-...x...-..xxx..-xxxxxxx-xxxxxxx-..xxx..-...x...-.......-z",  // 3: 34 tiles, 0 obstacles
    "...x...-.......-...x...-x.xxx.x-x.xxx.x-...x...-.......-...x...-z",  // 4: 42 tiles, 0 obstacles
    "...x...-...x...-...x...-xxxxxxx-xxxxxxx-...x...-...x...-...x...-z",  // 5: 36 tiles, 0 obstacles
    "xx...xx-xx...xx-.......-...s...-...s...-.......-xx...xx-xx...xx-z",  // 6: 38 tiles, 2 obstacles
    "..x.x..-..x.x..-xxx.xxx-...s...-...s...-xxx.xxx-..x.x..-..x.x..-z",  // 7: 34 tiles, 2 obstacles
    ".......-.x.x.x.-.x.x.x.-.s.x.s.-.s.x.s.-.x.x.x.-.x.x.x.-.......-z",  // 8: 38 tiles, 4 obstacles
    "xxx....-xxx....-xxx....-...s...-...s...-....xxx-....xxx-....xxx-z",  // 9: 36 tiles, 2 obstacles
    "......x-.....xx-....xx.-...xx..-..xx...-.xx....-xx.....-x......-z",  // 10: 42 tiles, 0 obstacles
    "..xxx..-..xxx..-.......-xx.s.xx-xx.s.xx-.......-..xxx..-..xxx..-z",  // 11: 34 tiles, 2 obstacles
    "xxx.xxx-x.....x-x.....x-...s...-...s...-x.....x-x.....x-xxx.xxx-z",  // 12: 34 tiles, 2 obstacles
    ".......-.......-..xxx..-..xxx..-..xxx..-..xxx..-.......-.......-z",  // 13: 44 tiles, 0 obstacles
    "xxx.xxx-xx...xx-x.....x-...s...-...s...-x.....x-xx...xx-xxx.xxx-z",  // 14: 30 tiles, 2 obstacles
    ".......-.xxxxx.-.x...x.-.x...x.-.x...x.-.x...x.-.xxxxx.-.......-z",  // 15: 38 tiles, 0 obstacles
    "..xxx..-xxxxxxx-.......-...x...-...x...-.......-xxxxxxx-..xxx..-z",  // 16: 34 tiles, 0 obstacles
    ".......-xxxxxxx-xxxxxxx-.......-.......-xxxxxxx-xxxxxxx-.......-z",  // 17: 28 tiles, 0 obstacles
    "...x...-...x...-...xxxx-...x...-...x...-xxxx...-...x...-...x...-z",  // 18: 42 tiles, 0 obstacles
    "x.....x-xx...xx-xxx.xxx-.......-.......-xxx.xxx-xx...xx-x.....x-z",  // 19: 32 tiles, 0 obstacles
    ".......-.......-xx...xx-xx...xx-xx...xx-xx...xx-.......-.......-z",  // 20: 40 tiles, 0 obstacles
    "...x...-...x...-xxxx...-...x...-...x...-...xxxx-...x...-...x...-z",  // 21: 42 tiles, 0 obstacles
    "xxxxxxx-x.....x-x.....x-x.....x-x.....x-x.....x-x.....x-xxxxxxx-z",  // 22: 30 tiles, 0 obstacles
    ".x..x..-..x..x.-x..x..x-.x..x..-..x..x.-x..x..x-.x..x..-..x..x.-z",  // 23: 38 tiles, 0 obstacles
    ".......-.xxxxx.-.x...x.-.......-.......-.x...x.-.xxxxx.-.......-z",  // 24: 42 tiles, 0 obstacles
    ".......-xxx.xxx-..x.x..-..x.x..-..x.x..-..x.x..-xxx.xxx-.......-z",  // 25: 36 tiles, 0 obstacles
    "x.....x-x.....x-.......-..xsx..-..xsx..-.......-x.....x-x.....x-z",  // 26: 42 tiles, 2 obstacles
    ".x...x.-xxx.xxx-.x...x.-.......-.......-.x...x.-xxx.xxx-.x...x.-z",  // 27: 36 tiles, 0 obstacles
    "xxx.xxx-.......-xxx.xxx-.......-.......-xxx.xxx-.......-xxx.xxx-z",  // 28: 32 tiles, 0 obstacles
    "x.....x-x.....x-x..x..x-...x...-...x...-x..x..x-x.....x-x.....x-z",  // 29: 40 tiles, 0 obstacles
    ".xxxxx.-...x...-...x...-...x...-...x...-...x...-...x...-.xxxxx.-z",  // 30: 40 tiles, 0 obstacles
    "xxx.xxx-x.x.x.x-xxx.xxx-.......-.......-xxx.xxx-x.x.x.x-xxx.xxx-z",  // 31: 24 tiles, 0 obstacles
    ".......-x.....x-.x...x.-..xxx..-..xxx..-.x...x.-x.....x-.......-z",  // 32: 42 tiles, 0 obstacles
    ".x...x.-.x...x.-.x...x.-.xxxxx.-.xxxxx.-.x...x.-.x...x.-.x...x.-z",  // 33: 34 tiles, 0 obstacles
    "....xxx-....xsx-....xxx-.......-.......-xxx....-xsx....-xxx....-z",  // 34: 38 tiles, 2 obstacles
    ".xxxxx.-..xxx..-...x...-.......-.......-...x...-..xxx..-.xxxxx.-z",  // 35: 38 tiles, 0 obstacles
    ".......-.......-x.....x-xxx.xxx-xxx.xxx-x.....x-.......-.......-z",  // 36: 40 tiles, 0 obstacles
    ".......-.......-.xx.xx.-xxxxxxx-.xxxxx.-..xxx..-...x...-.......-z",  // 37: 36 tiles, 0 obstacles
    "..xxx..-..xxx..-..xxx..-...x...-...x...-..xxx..-..xxx..-..xxx..-z",  // 38: 36 tiles, 0 obstacles
    "...x...-.......-xxx.xxx-x.....x-x.....x-xxx.xxx-.......-...x...-z",  // 39: 38 tiles, 0 obstacles
    ".......-.s...s.-.......-.......-.......-.......-.s...s.-.......-z",  // 40: 52 tiles, 4 obstacles
    ".......-.......-.......-..s.s..-..s.s..-.......-.......-.......-z",  // 41: 52 tiles, 4 obstacles
    ".......-.......-..s.s..-.......-.......-..s.s..-.......-.......-z",  // 42: 52 tiles, 4 obstacles
    ".......-.......-.......-.s...s.-.s...s.-.......-.......-.......-z",  // 43: 52 tiles, 4 obstacles
};

const std::array<std::string_view, 44> LevelTable::TabDefH0 = {
    "...x.x...-...x.x...-...x.x...-xxxs.sxxx-.........-.........-xxxs.sxxx-...x.x...-...x.x...-...x.x...-z",  // 0: 62 tiles, 4 obstacles
    ".........-..s...s..-.........-xxxxxxxxx-...x.x...-...x.x...-xxxxxxxxx-.........-..s...s..-.........-z",  // 1: 64 tiles, 4 obstacles
    ".........-.xxxxxxx.-....x....-....x....-....x....-....x....-....x....-....x....-.xxxxxxx.-.........-z",  // 2: 70 tiles, 0 obstacles
    "xxx...xxx-xxx...xxx-xxx...xxx-.........-.........-.........-.........-xxx...xxx-xxx...xxx-xxx...xxx-z",  // 3: 54 tiles, 0 obstacles
    "....x....-....x....-....x....-.xxxxxxx.-.x..s..x.-.x..s..x.-.xxxxxxx.-....x....-....x....-....x....-z",  // 4: 64 tiles, 2 obstacles
    ".........-.xxxxxxx.-.x.....x.-.x.....x.-.x.....x.-.x.....x.-.x.....x.-.x.....x.-.xxxxxxx.-.........-z",  // 5: 64 tiles, 0 obstacles
    "...x.x...-..x...x..-.x.....x.-x.......x-....s....-....s....-x.......x-.x.....x.-..x...x..-...x.x...-z",  // 6: 72 tiles, 2 obstacles
    ".........-xxxxxxxxx-.........-.........-.........-.........-.........-.........-xxxxxxxxx-.........-z",  // 7: 72 tiles, 0 obstacles
    ".x.....x.-.xxxxxxx.-.x.....x.-.........-....s....-....s....-.........-.x.....x.-.xxxxxxx.-.x.....x.-z",  // 8: 66 tiles, 2 obstacles
    "xxx...xxx-xx.....xx-x.......x-.........-...xxx...-...xxx...-.........-x.......x-xx.....xx-xxx...xxx-z",  // 9: 60 tiles, 0 obstacles
    "....x....-....x....-....x....-....x....-xxxxxxxxx-xxxxxxxxx-....x....-....x....-....x....-....x....-z",  // 10: 64 tiles, 0 obstacles
    "....x....-....x....-....x....-....xxxxx-....x....-....x....-xxxxx....-....x....-....x....-....x....-z",  // 11: 72 tiles, 0 obstacles
    ".........-.xxxxxxx.-.........-..xxxxx..-....s....-....s....-..xxxxx..-.........-.xxxxxxx.-.........-z",  // 12: 64 tiles, 2 obstacles
    ".........-.x.....x.-.x.....x.-.x.....x.-.x..x..x.-.x..x..x.-.x.....x.-.x.....x.-.x.....x.-.........-z",  // 13: 72 tiles, 0 obstacles
    "xxx...xxx-x.......x-x.......x-....x....-....x....-....x....-....x....-x.......x-x.......x-xxx...xxx-z",  // 14: 66 tiles, 0 obstacles
    ".........-.xxx.....-.xxxxxx..-.xxx..x..-..x...x..-..x...x..-..x..xxx.-..xxxxxx.-.....xxx.-.........-z",  // 15: 60 tiles, 0 obstacles
    ".xx...xx.-.........-.xx...xx.-....s....-.xx...xx.-.xx...xx.-....s....-.xx...xx.-.........-.xx...xx.-z",  // 16: 64 tiles, 2 obstacles
    "xx.....xx-xx.....xx-...xxx...-.........-xx.....xx-xx.....xx-.........-...xxx...-xx.....xx-xx.....xx-z",  // 17: 60 tiles, 0 obstacles
    "..x...x..-..x...x..-..x...x..-xxxxxxxxx-..x...x..-..x...x..-xxxxxxxxx-..x...x..-..x...x..-..x...x..-z",  // 18: 56 tiles, 0 obstacles
    "...xxx...-...xxx...-...xxx...-...xsx...-.........-.........-...xsx...-...xxx...-...xxx...-...xxx...-z",  // 19: 66 tiles, 2 obstacles
    "........x-.......xx-......xx.-.....xx..-....xx...-...xx....-..xx.....-.xx......-xx.......-x........-z",  // 20: 72 tiles, 0 obstacles
    ".xx...xx.-.xx...xx.-.xx...xx.-.xx...xx.-.........-.........-.xx...xx.-.xx...xx.-.xx...xx.-.xx...xx.-z",  // 21: 58 tiles, 0 obstacles
    ".........-.x..x..x.-.x..x..x.-.x..x..x.-.x.....x.-.x.....x.-.x..x..x.-.x..x..x.-.x..x..x.-.........-z",  // 22: 68 tiles, 0 obstacles
    "..x..x..x-.x..x..x.-x..x..x..-..x..x..x-.x..x..x.-x..x..x..-..x..x..x-.x..x..x.-x..x..x..-..x..x..x-z",  // 23: 60 tiles, 0 obstacles
    "x.......x-xx.....xx-xxx...xxx-.x.....x.-.x.....x.-.x.....x.-.x.....x.-xxx...xxx-xx.....xx-x.......x-z",  // 24: 58 tiles, 0 obstacles
    "..x...x..-.x.....x.-xxxxxxxxx-.........-.........-.........-.........-xxxxxxxxx-.x.....x.-..x...x..-z",  // 25: 64 tiles, 0 obstacles
    "..x...x..-xxx...xxx-xxx...xxx-..x.s.x..-.........-.........-..x.s.x..-xxx...xxx-xxx...xxx-..x...x..-z",  // 26: 56 tiles, 2 obstacles
    "x..x..x..-.x..x..x.-..x..x..x-x..x..x..-.x..x..x.-..x..x..x-x..x..x..-.x..x..x.-..x..x..x-x..x..x..-z",  // 27: 60 tiles, 0 obstacles
    ".........-.........-.........-.xx...xx.-.xxxxxxx.-..xxxxx..-...xxx...-....x....-.........-.........-z",  // 28: 70 tiles, 0 obstacles
    "....x....-....x....-.........-.........-xxxxxxxxx-xxxxxxxxx-.........-.........-....x....-....x....-z",  // 29: 68 tiles, 0 obstacles
    ".x.....x.-.xxxxxxx.-.x.....x.-.........-.........-.........-.........-.x.....x.-.xxxxxxx.-.x.....x.-z",  // 30: 68 tiles, 0 obstacles
    "xx..x..xx-xx..x..xx-....x....-....x....-xxxx.xxxx-xxxx.xxxx-....x....-....x....-xx..x..xx-xx..x..xx-z",  // 31: 50 tiles, 0 obstacles
    ".....xxxx-.....x..x-.....x..x-.....xxxx-.........-.........-xxxx.....-x..x.....-x..x.....-xxxx.....-z",  // 32: 66 tiles, 0 obstacles
    "..xxxxx..-.........-x.......x-x.......x-x.......x-x.......x-x.......x-x.......x-.........-..xxxxx..-z",  // 33: 68 tiles, 0 obstacles
    "..x...x..-..x...x..-..x...x..-..x...x..-..x...x..-..x...x..-..x...x..-..x...x..-..x...x..-..x...x..-z",  // 34: 70 tiles, 0 obstacles
    ".xxxxxxx.-.x.....x.-.xxxxxxx.-.........-.........-.........-.........-.xxxxxxx.-.x.....x.-.xxxxxxx.-z",  // 35: 58 tiles, 0 obstacles
    "xxxx.xxxx-x..x.x..x-x..x.x..x-xxxx.xxxx-.........-.........-xxxx.xxxx-x..x.x..x-x..x.x..x-xxxx.xxxx-z",  // 36: 42 tiles, 0 obstacles
    "xxxxxxxxx-.x.....x.-.x.....x.-.........-.........-.........-.........-.x.....x.-.x.....x.-xxxxxxxxx-z",  // 37: 64 tiles, 0 obstacles
    ".........-.........-....x....-....x....-xxx...xxx-xxx...xxx-....x....-....x....-.........-.........-z",  // 38: 74 tiles, 0 obstacles
    ".........-.xx...xx.-.xx...xx.-....s....-.........-.........-....s....-.xx...xx.-.xx...xx.-.........-z",  // 39: 72 tiles, 2 obstacles
    ".........-.s.....s.-.........-.........-.........-.........-.........-.........-.s.....s.-.........-z",  // 40: 86 tiles, 4 obstacles
    ".........-.........-.........-.........-...s.s...-...s.s...-.........-.........-.........-.........-z",  // 41: 86 tiles, 4 obstacles
    ".........-.........-..s...s..-.........-.........-.........-.........-..s...s..-.........-.........-z",  // 42: 86 tiles, 4 obstacles
    ".........-.........-.........-.........-..s...s..-..s...s..-.........-.........-.........-.........-z",  // 43: 86 tiles, 4 obstacles
};
// clang-format on
