// An independent check of the path rule: a breadth-first search over (cell, heading) with at most
// three straight segments, inside the map and its one-cell frame. Header-only so the benchmarks
// can run it beside the board's own search.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "board/MakeCube.h"

namespace boardtest {

// Whether tiles a and b connect with at most two turns through cells holding 0 or less.
inline bool BfsConnects(int ax, int ay, int bx, int by) {
    const int maxX = MakeCube::DefMaxX, maxY = MakeCube::DefMaxY;
    const auto& grid = MakeCube::childCubeObjIdx;
    static constexpr int dx[4] = {1, -1, 0, 0};
    static constexpr int dy[4] = {0, 0, 1, -1};
    // segs[cell][d]: fewest segments to reach the cell heading d; only the area is used.
    const int rows = maxY + 1;
    std::array<int, MakeCube::GridSide * MakeCube::GridSide * 4> segs;
    std::fill(segs.begin(), segs.begin() + (maxX + 1) * rows * 4, 99);
    auto at = [&](int x, int y, int d) -> int& { return segs[(x * rows + y) * 4 + d]; };
    struct State {
        int x, y, d, s;
    };
    std::deque<State> q;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x <= maxX && y <= maxY; };
    for (int d = 0; d < 4; ++d) {
        int nx = ax + dx[d], ny = ay + dy[d];
        if (nx == bx && ny == by) return true;
        if (!inside(nx, ny) || grid[nx][ny] > 0) continue;
        at(nx, ny, d) = 1;
        q.push_back({nx, ny, d, 1});
    }
    while (!q.empty()) {
        State st = q.front();
        q.pop_front();
        if (st.s > at(st.x, st.y, st.d)) continue;
        for (int d = 0; d < 4; ++d) {
            int s = st.s + (d == st.d ? 0 : 1);
            if (s > 3) continue;
            int nx = st.x + dx[d], ny = st.y + dy[d];
            if (nx == bx && ny == by) return true;
            if (!inside(nx, ny) || grid[nx][ny] > 0 || at(nx, ny, d) <= s) continue;
            at(nx, ny, d) = s;
            if (d == st.d)
                q.push_front({nx, ny, d, s});
            else
                q.push_back({nx, ny, d, s});
        }
    }
    return false;
}

struct GreedyCount {
    int count = 0;
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;  // first pair
};

// The greedy pair count done with the search above, following the board's scan order.
inline GreedyCount BfsGreedyCount() {
    const int maxX = MakeCube::DefMaxX, maxY = MakeCube::DefMaxY;
    const auto& idx = MakeCube::childCubeObjIdx;
    const auto& type = MakeCube::childCubeObjType;
    auto tile = [&](int x, int y) { return idx[x][y] >= 1 && idx[x][y] <= 1000; };
    std::vector<std::pair<int, int>> tiles;
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (tile(x, y)) tiles.push_back({x, y});
    std::vector<bool> used(tiles.size(), false);
    GreedyCount g;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (used[i]) continue;
        auto [x1, y1] = tiles[i];
        for (size_t j = 0; j < tiles.size(); ++j) {
            if (j == i || used[j]) continue;
            auto [x2, y2] = tiles[j];
            if (type[x1][y1] != type[x2][y2] || !BfsConnects(x1, y1, x2, y2)) continue;
            used[i] = used[j] = true;
            if (++g.count == 1) g = {1, x1, y1, x2, y2};
            break;
        }
    }
    return g;
}

}  // namespace boardtest
