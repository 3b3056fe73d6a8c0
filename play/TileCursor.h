// The cursor of the keyboard and the pad on the board in play: a marker over one tile, moved
// with the arrow keys, the d-pad or the stick to the nearest tile that way; Enter, Space or the
// pad's A tap the tile under it. It appears with the first of those keys, on the selected tile
// or else the one nearest the board's middle, and goes with the next press of the pointer.
#pragma once

#include <optional>

#include "board/MakeCube.h"
#include "board/PairFinder.h"
#include "platform/Engine.h"

class TileCursor {
  public:
    // The marker's object, a picture lying over a tile's top.
    void attach(eng::GameObject* marker);
    bool shown() const { return shown_; }
    // The cell it stands on (meaningful while shown).
    pairs::Cell cell() const { return cell_; }
    // Where a move that way goes from a cell: the nearest tile that way, a step aside counting
    // twice a step forward (of two as near, the one less aside); nothing when no tile lies that
    // way.
    static std::optional<pairs::Cell> Next(const MakeCubeShared& grid, pairs::Cell from,
                                           eng::Dir d);
    void hide();
    // The first call shows the cursor where it is; the next ones move it that way.
    void move(const MakeCube& board, eng::Dir d);
    // The "Card" of the tile under the cursor, nullptr when hidden or on no tile.
    eng::GameObject* card(const MakeCube& board) const;
    // Keeps the cursor on a tile (the nearest, when its own went) and the marker over it; once
    // a frame.
    void follow(const MakeCube& board);

  private:
    std::optional<pairs::Cell> nearestTile(const MakeCube& board, pairs::Cell to) const;
    eng::ObjRef marker_;
    bool shown_ = false;
    pairs::Cell cell_{-1, -1};
};
