/*
 * Compares the board's grids with the scene's objects and reports each mismatch as a line of text.
 * The check goes both ways: from the tile cells to the objects they point at, then from objects
 * with tile names back to the cells they claim. Between the two passes, the totals gathered from
 * the cells are compared with the play screen's count and tested for odd faces. A separate count
 * of scene objects leaves out the ad placeholders.
 */
#include "tools/sim/BoardInvariants.h"

#include <array>
#include <charconv>
#include <functional>

#include "board/MakeCube.h"
#include "play/PlayScript.h"

namespace sim {

namespace {

std::string CellText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string TileName(int idx, int x, int y) {
    return "MJ:" + std::to_string(idx) + ":" + std::to_string(x) + ":" + std::to_string(y);
}

// The index and cell of a name "MJ:i:x:y"; false for any other name.
bool ParseTileName(const std::string& name, int& idx, int& x, int& y) {
    // "MJ:12:3:4" gives 12, 3 and 4, while "MJ:12:3" and "MJ:12:3:4b" fail. On failure the outputs
    // may be partly filled, so they must not be used.
    if (name.rfind("MJ:", 0) != 0) return false;
    const char* p = name.data() + 3;
    const char* end = name.data() + name.size();
    for (int* v : {&idx, &x, &y}) {
        auto [next, ec] = std::from_chars(p, end, *v);
        if (ec != std::errc{}) return false;
        p = next;
        if (v != &y) {
            if (p == end || *p != ':') return false;
            ++p;
        }
    }
    return p == end;
}

size_t TreeSize(const eng::GameObject& o) {
    size_t n = 1;
    for (const eng::GameObject* c : o.children())
        n += TreeSize(*c);
    return n;
}

}  // namespace

int CheckBoardInvariants(const eng::Engine& engine, std::vector<std::string>& out) {
    const MakeCube* board = engine.findBehaviour<MakeCube>();
    if (!board) return 0;
    // The list may already hold lines from earlier checks, so the result is the growth from here.
    const size_t before = out.size();
    const MakeCubeShared& shared = SharedState(const_cast<eng::Engine&>(engine)).MakeCube;
    const auto& idx = shared.childCubeObjIdx;
    const auto& type = shared.childCubeObjType;

    int tiles = 0;
    std::array<int, 64> faces{};
    // Walks the whole grid, not just the part in play, so a stray tile outside it is counted too.
    for (int x = 0; x < MakeCube::GridSide; ++x)
        for (int y = 0; y < MakeCube::GridSide; ++y) {
            const int i = idx[x][y];
            if (!cell::IsTile(i)) continue;
            ++tiles;
            const int face = type[x][y];
            if (face < 0 || face >= static_cast<int>(faces.size())) {
                out.push_back("tile cell " + CellText(x, y) + " has face " + std::to_string(face));
                // The tile is already in the total, but its face has no slot in the tally, and its
                // object goes unchecked.
                continue;
            }
            ++faces[static_cast<size_t>(face)];
            // An index past the object slots is reported as a tile without an object instead of
            // reading beyond the array.
            const eng::GameObject* tile = i < MakeCube::TileSlots
                                              ? board->childCubeObj[static_cast<size_t>(i)].get()
                                              : nullptr;
            if (!tile)
                out.push_back("tile cell " + CellText(x, y) + " holds tile " + std::to_string(i) +
                              ", which has no object");
            else if (tile->name() != TileName(i, x, y))
                out.push_back("tile cell " + CellText(x, y) + " holds tile " + std::to_string(i) +
                              " named \"" + tile->name() + "\"");
        }

    // The previous game's count stays until this board deals its first tiles.
    const bool dealt = board->RunStep != 0;
    const int cardAmount = SharedState(const_cast<eng::Engine&>(engine)).PlayScript.CardAmount;
    if (dealt && cardAmount != tiles)
        out.push_back("CardAmount " + std::to_string(cardAmount) + " but " + std::to_string(tiles) +
                      " tile cells");
    // Tiles leave in pairs of one face, so an odd count leaves one without a partner: 3 cells of a
    // face are reported, 0 or 2 pass.
    for (size_t f = 0; f < faces.size(); ++f)
        if (faces[f] % 2 != 0)
            out.push_back("face " + std::to_string(f) + " lies on " + std::to_string(faces[f]) +
                          " cells");

    // The other way round: a live tile object names a cell that holds it.
    engine.forEachObject([&](eng::GameObject& o) {
        int i = 0, x = 0, y = 0;
        if (!ParseTileName(o.name(), i, x, y)) return;
        // A parsed number can be negative or too large, so the cell is checked before the grid is
        // read.
        const bool inside = x >= 0 && y >= 0 && x < MakeCube::GridSide && y < MakeCube::GridSide;
        if (!inside || idx[x][y] != i)
            out.push_back("object \"" + o.name() + "\" is not in its cell (which holds " +
                          (inside ? std::to_string(idx[x][y]) : std::string("nothing")) + ")");
    });
    return static_cast<int>(out.size() - before);
}

size_t GameObjectCount(const eng::Engine& engine) {
    size_t n = engine.objectCount();
    // Only roots are matched by name, and each takes its whole tree out: of 120 objects, a
    // matching root with 3 children leaves 116.
    for (const eng::GameObject* root : engine.roots())
        if (root->name().rfind("TestAd", 0) == 0) n -= TreeSize(*root);
    return n;
}

}  // namespace sim
