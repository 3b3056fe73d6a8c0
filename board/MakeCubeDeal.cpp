// Stage start, deal list, tile creation, tile faces and the random lay-out.
#include <vector>

#include "board/MakeCube.h"

namespace {

// Builds the name that GetTouchedIndexXY decodes: prefix 'M', tile 5 in column 3, row 2 gives
// "MJ:5:3:2".
std::string TileName(char prefix, int idx, int x, int y) {
    return std::string(1, prefix) + "J:" + std::to_string(idx) + ":" + std::to_string(x) + ":" +
           std::to_string(y);
}

}  // namespace

void MakeCube::StartNewLevel(int idx) {
    engine().log("StartNewLevel " + std::to_string(idx));
    // Only stages with a board slot exist.
    if (idx < 0 || idx >= static_cast<int>(Shared().MakeCube.FrameDefPos.size())) return;
    // The order matters: old tiles go before CreateCube adds new ones to the same MastGroup, and
    // CardDefAmount must be set before InitData and CreateCube, which both read it.
    ClearAllObject();
    RunSelStage = idx;
    CardDefAmount = CardDefAmounts[idx];
    for (auto& col : Shared().MakeCube.childCubeObjIdx)
        col.fill(cell::Empty);
    MasterScale = 1;
    InitData(0, idx);
    CreateCube(0, 0, idx);
    RunStep = 1000;
}

void MakeCube::ClearAllObject() {
    eng::GameObject* mast = engine().find("MastGroup");
    if (!mast) return;
    for (size_t i = 0; i < mast->childCount(); ++i)
        engine().destroy(mast->child(i));
}

// Fills TabDefBuf with faces in groups of four and cuts the last group to two when only two tiles
// remain. With n = 34, eight faces fill entries 0 to 31 and a ninth gets 32 and 33. An even n
// therefore gives each face an even count; an odd n leaves one tile without a partner. Faces
// repeat only past MaxCardStyle * 4 tiles, 136 with 34 styles.
void MakeCube::InitData(int, int) {
    auto& buf = Shared().MenuScript.TabDefBuf;
    const auto& faces = Shared().MakeCube.TabDefInit;
    buf.fill(0);
    const int n = CardDefAmount;
    int p = 0;
    bool full = false;
    for (int pass = 0; pass < 10 && !full; ++pass) {
        for (int j = 0; j < MaxCardStyle && !full; ++j) {
            if (p + 3 >= static_cast<int>(buf.size())) {
                full = true;
                break;
            }
            int f = faces[j];
            buf[p] = f;
            buf[p + 1] = f;
            if (p + 2 >= n) {
                full = true;
                break;
            }
            buf[p + 2] = f;
            buf[p + 3] = f;
            if (p + 4 >= n) {
                full = true;
                break;
            }
            p += 4;
        }
    }
    Shared().PlayScript.CardAmount = n;
    if (n < 2) return;  // nothing to shuffle
    auto& rnd = engine().random();
    // Swaps stay inside the first n entries, so the order changes but the count of each face does
    // not.
    for (int i = 0; i < 1000; ++i) {
        int a = rnd.range(0, n);
        int b = rnd.range(0, n);
        std::swap(buf[a], buf[b]);
    }
}

void MakeCube::CreateCube(int, int, int levelidx) {
    MakeCubeShared& grids = Shared().MakeCube;
    if (levelidx < 0 || levelidx >= static_cast<int>(grids.FrameDefPos.size())) return;
    const eng::Vec3 F = grids.FrameDefPos[levelidx];
    const Grid& def = grids.childCubeObjDef[levelidx];
    const auto& buf = Shared().MenuScript.TabDefBuf;
    eng::GameObject* mast = engine().find("MastGroup");
    // Tile indexes start at 1 while the buffer starts at 0, hence buf[i - 1] below.
    int i = 1;
    // Both bounds are exclusive and row and column 0 are skipped: DefMaxX = 8 covers columns 1 to
    // 7.
    for (int y = 1; y < ExtDefMaxY && y < GridSide; ++y) {
        for (int x = 1; x < grids.DefMaxX && x < GridSide; ++x) {
            int code = def[x][y];
            if (code == mapcode::Obstacle) {
                // An obstacle puts the same code in both grids and uses up neither a tile index
                // nor a dealt face.
                grids.childCubeObjIdx[x][y] = cell::ObstacleCode(x, y);
                grids.childCubeObjType[x][y] = cell::ObstacleCode(x, y);
            } else if (code == mapcode::Tile) {
                // Ends the whole layout, not just this cell, once the dealt tiles are used up.
                if (i > CardDefAmount || i >= TileSlots) return;
                int f = buf[i - 1];
                // The sprite is chosen by the face's position in TabDefInit, not by its value; a
                // face not found there falls back to 0.
                int r = 0;
                for (int j = 0; j < MaxCardStyle; ++j)
                    if (grids.TabDefInit[j] == f) {
                        r = j;
                        break;
                    }
                // Tiles are created 100 below the board and stay there until RandomStartup moves
                // them up to F.y. With DefMaxX = 8, columns 1 to 7 lie -3 to 3 steps from F.x,
                // which centres them.
                eng::Vec3 pos{CaleLocPointX(x) + F.x, F.y - 100, CaleLocPointY(y) + F.z - 0.07f};
                eng::GameObject* tile =
                    engine().instantiate("BaseBox/BaseBoxFruitA", pos, eng::Quat::Euler(0, 0, 0));
                childCubeObj[i] = tile;
                if (tile) {
                    tile->setParent(mast, true);
                    tile->setLocalScale({MasterScale, MasterScale, MasterScale});
                    ChangeSprite(tile, r);
                    tile->setName(TileName('M', i, x, y));
                }
                childCubeObjOrgPos[i] = pos;
                // Recorded even when no object was created, so the grids and the tile count stay
                // in step.
                grids.childCubeObjIdx[x][y] = i;
                grids.childCubeObjType[x][y] = f;
                ++i;
            }
        }
    }
}

// Sets the same sprite on each "Card" found under the tile's "Cards" and "Cardd" children; an
// index outside the name table leaves the tile as it is.
void MakeCube::ChangeSprite(eng::GameObject* obj, int rei) {
    if (!obj || rei < 0 || rei >= static_cast<int>(TabDefFruitSpritesName.size())) return;
    const eng::Sprite* sprite =
        engine().resources().sprite("Sprite/Fruit/" + TabDefFruitSpritesName[rei]);
    for (const char* side : {"Cards", "Cardd"})
        for (auto* holder : obj->children())
            if (holder->name() == side)
                for (auto* card : holder->children())
                    if (card->name() == "Card")
                        if (auto* sr = card->getComponent<eng::SpriteRenderer>()) {
                            sr->sprite = sprite;
                            sr->changed();
                        }
}

// Shuffles the tiles among the cells they already occupy, then places, names and animates them.
// Index, face and buffer entry travel as one Entry, so each object keeps the face it shows and
// pairs stay intact. Cells that hold no tile are left alone, so the outline of the layout does not
// change.
void MakeCube::RandomStartup(bool, int levelidx) {
    MakeCubeShared& grids = Shared().MakeCube;
    if (levelidx < 0 || levelidx >= static_cast<int>(grids.FrameDefPos.size())) return;
    struct Entry {
        int idx, face, deal;
    };
    auto& buf = Shared().MenuScript.TabDefBuf;
    const int maxY = std::min(ExtDefMaxY, GridSide);
    const int maxX = std::min(grids.DefMaxX, GridSide);

    std::vector<Entry> entries;
    entries.reserve(128);
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (grids.IsTileCell(x, y)) {
                int m = static_cast<int>(entries.size());
                entries.push_back({grids.childCubeObjIdx[x][y], grids.childCubeObjType[x][y],
                                   m < static_cast<int>(buf.size()) ? buf[m] : 0});
            }

    const int n = static_cast<int>(entries.size());
    if (n >= 2) {  // no index is drawn from an empty range
        auto& rnd = engine().random();
        for (int i = 0; i < 500; ++i) {
            int c = rnd.range(0, n);
            int d = rnd.range(0, n);
            std::swap(entries[c], entries[d]);
        }
    }

    // Scans in the same order as the collecting loop, so m meets exactly one entry per tile cell.
    int m = 0;
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (grids.IsTileCell(x, y)) {
                const Entry& e = entries[m];
                grids.childCubeObjIdx[x][y] = e.idx;
                grids.childCubeObjType[x][y] = e.face;
                if (m < static_cast<int>(buf.size())) buf[m] = e.deal;
                ++m;
            }

    const eng::Vec3 F = grids.FrameDefPos[levelidx];
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x) {
            if (!grids.IsTileCell(x, y)) continue;
            int t = grids.childCubeObjIdx[x][y];
            if (t >= TileSlots) continue;
            eng::Vec3 P{CaleLocPointX(x) + F.x, F.y, CaleLocPointY(y) + F.z - 0.07f};
            childCubeObjNewPos[t] = P;
            childCubeObjOrgPos[t] = P;
            if (eng::GameObject* tile = childCubeObj[t].get()) {
                tile->setPosition(P);
                childCubeObjOrgPos[t] = tile->position();
                // The name carries the cell, so it must follow the move; otherwise a tap would
                // decode to the tile's former place.
                tile->setName(TileName('M', t, x, y));
                tile->setActive(true);
                tile->setEulerAngles({0, 0, 0});
            }
            // Comes last because the grow-in copies the two positions stored above.
            SetAniCellsToStart(t, ANI_START);
        }
}
