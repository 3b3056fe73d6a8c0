/*
 * Tracks one board cell chosen by directional input and keeps a marker object over the tile in it.
 * A move picks a new cell and then runs follow, which shifts the cell if its tile is gone and
 * places, shows or hides the marker. Both tile searches scan row by row from row 0, so that order
 * settles their remaining ties.
 */
#include "play/TileCursor.h"

#include <cstdlib>

namespace {

using pairs::Cell;

// Cells of the board that hold a tile in sight (rows at DefMaxY and above are not dealt yet).
template <class Fn>
void ForEachTile(const MakeCubeShared& grid, Fn&& fn) {
    const int rows = grid.DefMaxY < MakeCubeShared::GridSide ? grid.DefMaxY : 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < MakeCubeShared::GridSide; ++x)
            if (grid.IsTileCell(x, y)) fn(Cell{x, y});
}

bool HoldsTile(const MakeCubeShared& grid, Cell c) {
    return c.x >= 0 && c.y >= 0 && c.x < MakeCubeShared::GridSide && c.y < grid.DefMaxY &&
           c.y < MakeCubeShared::GridSide && grid.IsTileCell(c.x, c.y);
}

// The tile object in a cell.
eng::GameObject* TileIn(const MakeCube& board, Cell c) {
    // The table is read with no range check here, so the cell must already have passed HoldsTile,
    // as it has in card.
    const int idx = board.Shared().MakeCube.childCubeObjIdx[c.x][c.y];
    if (idx < 0 || idx >= MakeCube::TileSlots) return nullptr;
    return board.childCubeObj[static_cast<size_t>(idx)].get();
}

}  // namespace

void TileCursor::attach(eng::GameObject* marker) {
    marker_ = marker;
    if (marker) marker->setActive(false);
}

// The cell keeps its old value, but the next move chooses a starting tile afresh instead of
// stepping from it.
void TileCursor::hide() {
    shown_ = false;
    if (marker_ && marker_->activeSelf()) marker_->setActive(false);
}

// Compares squared distances, which order the same as real ones and stay in integers. The strict
// comparison keeps the first of equally near tiles, the one in the lower row.
std::optional<Cell> TileCursor::nearestTile(const MakeCube& board, Cell to) const {
    std::optional<Cell> best;
    int bestDist = 0;
    ForEachTile(board.Shared().MakeCube, [&](Cell c) {
        const int d = (c.x - to.x) * (c.x - to.x) + (c.y - to.y) * (c.y - to.y);
        if (!best || d < bestDist) best = c, bestDist = d;
    });
    return best;
}

void TileCursor::move(const MakeCube& board, eng::Dir d) {
    const MakeCubeShared& grid = board.Shared().MakeCube;
    if (!shown_) {
        // On the selected tile, or the one nearest the middle of the board.
        shown_ = true;
        const Cell middle{(grid.DefMaxX + 1) / 2, grid.DefMaxY / 2};
        const Cell selected{board.TouchLocX0, board.TouchLocY0};
        if (board.SeledCount == 1 && HoldsTile(grid, selected))
            cell_ = selected;
        else if (auto c = nearestTile(board, middle))
            cell_ = *c;
        follow(board);
        return;
    }
    // With no tile that way the cell stays put, and the marker is still refreshed.
    if (auto next = Next(grid, cell_, d)) cell_ = *next;
    follow(board);
}

std::optional<Cell> TileCursor::Next(const MakeCubeShared& grid, Cell from, eng::Dir d) {
    // Rows count up the screen (away from the camera), columns to the right.
    int ux = 0, uy = 0;
    switch (d) {
        case eng::Dir::Up:
            uy = 1;
            break;
        case eng::Dir::Down:
            uy = -1;
            break;
        case eng::Dir::Left:
            ux = -1;
            break;
        case eng::Dir::Right:
            ux = 1;
            break;
        default:
            return std::nullopt;
    }
    std::optional<Cell> best;
    int bestScore = 0, bestAside = 0;
    ForEachTile(grid, [&](Cell c) {
        const int dx = c.x - from.x, dy = c.y - from.y;
        const int along = dx * ux + dy * uy;
        if (along <= 0) return;
        const int aside = std::abs(dx * uy - dy * ux);
        // Going right from (3,3), a tile at (6,3) scores 3 and one at (4,4) scores 1 + 2 = 3; the
        // tie goes to (6,3), which lies 0 aside.
        const int score = along + 2 * aside;
        if (!best || score < bestScore || (score == bestScore && aside < bestAside))
            best = c, bestScore = score, bestAside = aside;
    });
    return best;
}
eng::GameObject* TileCursor::card(const MakeCube& board) const {
    if (!shown_ || !HoldsTile(board.Shared().MakeCube, cell_)) return nullptr;
    eng::GameObject* tile = TileIn(board, cell_);
    return tile ? tile->find("Cards/Card") : nullptr;
}

void TileCursor::follow(const MakeCube& board) {
    if (!shown_) return;
    // If no tile is found, the cell is left as it was and card gives null, so the marker is
    // switched off while shown_ stays true; a later call can bring it back.
    if (!HoldsTile(board.Shared().MakeCube, cell_))
        if (auto c = nearestTile(board, cell_)) cell_ = *c;
    eng::GameObject* c = card(board);
    eng::GameObject* m = marker_.get();
    if (!m) return;
    // Over the face, a little above it, turned as it is: it rides the selected tile's bob.
    if (c) {
        const eng::Vec3 at = c->position() + eng::Vec3{0, 0.006f, 0};
        if (!(m->position() == at)) m->setPosition(at);
        m->setRotation(c->rotation());
    }
    if (m->activeSelf() != (c != nullptr)) m->setActive(c != nullptr);
}
