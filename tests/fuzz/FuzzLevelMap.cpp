// The level map decoder. The first byte picks the stage slot (also slots that do not exist), the
// rest is the map text. Any text: no write outside the grids (the build checks every array
// index), a refused map leaves its slot empty, and an accepted one matches a decoding written
// straight from the map rules and stays inside the grid limits.
#include <cstdint>
#include <string_view>

#include "board/MakeCube.h"

namespace {

bool MapChar(char c) {
    return c == '.' || c == 's' || c == 'x';
}

// The map rules, read twice: sizes first, then the cells.
MakeCube::MapSize Reference(std::string_view map, MakeCube::Grid& grid) {
    for (auto& col : grid)
        col.fill(0);
    MakeCube::MapSize out;
    int w = 0;
    for (char ch : map) {
        if (ch == 'z') break;
        if (ch == '-') {
            ++out.R;
            out.W = std::max(out.W, w);
            w = 0;
        } else if (MapChar(ch)) {
            ++w;
        }
    }
    int k = 0, c = 0;
    for (char ch : map) {
        if (ch == 'z') break;
        if (ch == '-') {
            ++k;
            c = 0;
            continue;
        }
        ++c;
        if (!MapChar(ch)) continue;
        grid.at(static_cast<size_t>(c)).at(static_cast<size_t>(out.R - k)) = ch;
        if (ch == '.') ++out.N;
    }
    return out;
}

MakeCube::Grid expected;
// The board whose map grid is decoded into; its other fields are never read.
MakeCubeShared board;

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
    const MakeCube::MapSize ref = Reference(map, expected);
    if (ref.W != got.W || ref.R != got.R || ref.N != got.N) __builtin_trap();
    if (slot != expected) __builtin_trap();
    return 0;
}
