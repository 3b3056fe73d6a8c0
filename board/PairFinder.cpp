/*
 * Decides which tiles of equal face can be joined by a path of at most three straight segments,
 * working only from the board passed in and keeping nothing between calls. A search over cells and
 * headings settles a single pair, and the two pair functions run it on tiles gathered in scan
 * order. The listing may name a tile in several pairs, while the greedy count uses each tile at
 * most once.
 */
#include "board/PairFinder.h"

#include <algorithm>
#include <array>
#include <deque>

namespace pairs {

namespace {

constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

// Cells in scan order that hold a tile.
std::vector<Cell> Tiles(const MakeCubeShared& board) {
    std::vector<Cell> out;
    for (int y = 0; y < board.DefMaxY; ++y)
        for (int x = 0; x < board.DefMaxX; ++x)
            if (board.IsTileCell(x, y)) out.push_back({x, y});
    return out;
}

bool SameFace(const MakeCubeShared& board, Cell a, Cell b) {
    return board.childCubeObjType[a.x][a.y] == board.childCubeObjType[b.x][b.y];
}

}  // namespace

// Faces are not compared here; callers do that first.
bool Connects(const MakeCubeShared& board, Cell a, Cell b) {
    const int maxX = board.DefMaxX, maxY = board.DefMaxY;
    // The frame cells at maxX and maxY are indexed too, so both must stay below GridSide.
    if (maxX <= 0 || maxY <= 0 || maxX >= MakeCubeShared::GridSide ||
        maxY >= MakeCubeShared::GridSide)
        return false;
    // segs[cell][heading]: fewest segments that reach the cell heading that way.
    const int rows = maxY + 1;
    std::array<int, MakeCubeShared::GridSide * MakeCubeShared::GridSide * 4> segs;
    // Only the part in use is filled; 99 means not reached. With maxX 2 and maxY 3 that is 3 * 4 *
    // 4 = 48 entries.
    std::fill(segs.begin(), segs.begin() + (maxX + 1) * rows * 4, 99);
    auto at = [&](int x, int y, int d) -> int& { return segs[(x * rows + y) * 4 + d]; };
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x <= maxX && y <= maxY; };
    struct State {
        int x, y, d, s;
    };
    std::deque<State> queue;
    // Heading -1 equals no direction, so the first step always opens segment one.
    queue.push_back({a.x, a.y, -1, 0});
    while (!queue.empty()) {
        State st = queue.front();
        queue.pop_front();
        // A cheaper arrival may have been recorded after this state was queued.
        if (st.d >= 0 && st.s > at(st.x, st.y, st.d)) continue;
        for (int d = 0; d < 4; ++d) {
            int s = st.s + (d == st.d ? 0 : 1);
            if (s > 3) continue;
            int nx = st.x + kDx[d], ny = st.y + kDy[d];
            // The target is tested before Blocks because its own cell holds a tile.
            if (nx == b.x && ny == b.y) return true;
            if (!inside(nx, ny) || board.Blocks(nx, ny) || at(nx, ny, d) <= s) continue;
            at(nx, ny, d) = s;
            // A step straight on costs nothing: it goes to the front, so segments are counted
            // in order.
            if (d == st.d)
                queue.push_front({nx, ny, d, s});
            else
                queue.push_back({nx, ny, d, s});
        }
    }
    return false;
}

std::vector<Pair> RemovablePairs(const MakeCubeShared& board) {
    std::vector<Pair> out;
    const std::vector<Cell> tiles = Tiles(board);
    // Starting j after i lists each pair once: three equal tiles that all connect give three
    // pairs, where CountGreedy counts one.
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            if (SameFace(board, tiles[i], tiles[j]) && Connects(board, tiles[i], tiles[j]))
                out.push_back({tiles[i], tiles[j]});
    return out;
}

GreedyCount CountGreedy(const MakeCubeShared& board) {
    const std::vector<Cell> tiles = Tiles(board);
    std::vector<bool> used(tiles.size(), false);
    GreedyCount g;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (used[i]) continue;
        // The scan restarts at 0, so earlier tiles still unused are tried again. Counted tiles
        // stay on the board and keep blocking paths.
        for (size_t j = 0; j < tiles.size(); ++j) {
            if (j == i || used[j] || !SameFace(board, tiles[i], tiles[j]) ||
                !Connects(board, tiles[i], tiles[j]))
                continue;
            used[i] = used[j] = true;
            if (++g.count == 1) g.first = {tiles[i], tiles[j]};
            break;
        }
    }
    return g;
}

}  // namespace pairs
