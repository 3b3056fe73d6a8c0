// The level map decoder. The first byte picks the stage slot (also slots that do not exist), the
// rest is the map text. Any text: no write outside the grids (the build checks every array
// index), a refused map leaves its slot empty, and an accepted one stays inside the grid limits,
// holds every cell of the text once, and comes back the same from the map text written from it.
#include <cstdint>
#include <string>
#include <string_view>

#include "board/MakeCube.h"

namespace {

// The board whose map grid is decoded into; its other fields are never read.
MakeCubeShared board;
MakeCube::Grid decoded;

// The map text of a decoded grid: rows from the top (row `rows`) down to row 0, each but the
// last ended by '-', a cell a character from column 1 on and a space where a row has none.
std::string MapText(const MakeCube::Grid& grid, int rows) {
    std::string text;
    for (int y = rows; y >= 0; --y) {
        int last = 0;
        for (int x = 1; x < MakeCube::GridSide; ++x)
            if (grid[static_cast<size_t>(x)][static_cast<size_t>(y)] != 0) last = x;
        for (int x = 1; x <= last; ++x) {
            const int v = grid[static_cast<size_t>(x)][static_cast<size_t>(y)];
            text += v != 0 ? static_cast<char>(v) : ' ';
        }
        if (y > 0) text += '-';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int stage = static_cast<int>(data[0] % 12);  // slots 10 and 11 do not exist
    const std::string_view map(reinterpret_cast<const char*>(data + 1), size - 1);
    const MakeCube::MapSize got = MakeCube::DecodeLevelMap(board, map, stage);

    if (stage >= MakeCube::MapSlots) {
        if (!got.refused) __builtin_trap();
        return 0;
    }
    const MakeCube::Grid& slot = board.childCubeObjDef[static_cast<size_t>(stage)];
    if (got.refused) {
        if (got.W != 0 || got.R != 0 || got.N != 0) __builtin_trap();
        for (const auto& col : slot)
            for (int v : col)
                if (v != 0) __builtin_trap();
        return 0;
    }
    if (got.W > MakeCube::MaxMapCells || got.R > MakeCube::MaxMapRows ||
        got.N > MakeCube::MaxMapTiles)
        __builtin_trap();
    // Every cell of the text (up to its end mark) is in the grid, in the columns from 1 on and
    // the rows up to R, and nothing else is; N counts its tiles.
    int cells = 0, tiles = 0;
    for (char ch : map) {
        if (ch == 'z') break;
        cells += mapcode::IsCell(ch) ? 1 : 0;
    }
    for (int x = 0; x < MakeCube::GridSide; ++x)
        for (int y = 0; y < MakeCube::GridSide; ++y) {
            const int v = slot[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (v == 0) continue;
            if (!mapcode::IsCell(v) || x == 0 || y > got.R) __builtin_trap();
            --cells;
            tiles += v == mapcode::Tile ? 1 : 0;
        }
    if (cells != 0 || tiles != got.N) __builtin_trap();
    // The grid written back as a map decodes to itself, with the same sizes.
    decoded = slot;
    const MakeCube::MapSize again = MakeCube::DecodeLevelMap(board, MapText(decoded, got.R), stage);
    if (again.refused || again.W != got.W || again.R != got.R || again.N != got.N) __builtin_trap();
    if (slot != decoded) __builtin_trap();
    return 0;
}
