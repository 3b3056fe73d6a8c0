// A second reading of the path rule, written apart from the board's own search: a breadth-first
// search over (cell, heading) with at most three straight segments, inside the map and its
// one-cell frame. The autoplayer finds the pairs it taps with it, and the tests and the
// simulation hold the board's search and pair count against it.
#pragma once

#include <vector>

#include "state/GameState.h"

namespace pairs {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

struct Pair {
    Cell a, b;
};

// Whether the tiles in cells a and b join by at most three segments through cells that hold
// neither a tile nor an obstacle.
bool Connects(const MakeCubeShared& board, Cell a, Cell b);

// Every removable pair on the board now, in scan order (rows from the lowest, then columns).
std::vector<Pair> RemovablePairs(const MakeCubeShared& board);

// The board's greedy pair count (each tile in at most one pair, each first tile taking the
// first free partner in scan order), done with the search above.
struct GreedyCount {
    int count = 0;
    Pair first{{-1, -1}, {-1, -1}};
};
GreedyCount CountGreedy(const MakeCubeShared& board);

}  // namespace pairs
