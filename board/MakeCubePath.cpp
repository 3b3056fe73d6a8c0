// The path rule: two tiles connect by at most three axis-parallel segments through empty cells,
// inside the map or through the one-cell frame around it. The walks run in a fixed order
// (+x, -x, +y, -y; nearest corner first) so the corners found are always the same ones.
// The search reads the board's grids through one reference taken at its start; every walk is a
// plain read of a cell.
#include <algorithm>
#include <cstdlib>

#include "board/MakeCube.h"

int MakeCube::CaleMatch(int sel2Y, int sel2X, int sel1Y, int sel1X) {
    return CaleMatch(Shared().MakeCube, sel2Y, sel2X, sel1Y, sel1X);
}

int MakeCube::CaleMatch(const MakeCubeShared& b, int sel2Y, int sel2X, int sel1Y, int sel1X) {
    TrackPosCount = 0;
    if (std::abs(sel2Y - sel1Y) + std::abs(sel2X - sel1X) == 1) return 2;
    const Reach r2 = ReachOf(b, sel2Y, sel2X);
    // No corner can be reached from a walled-in tile 2, whatever tile 1's walks find.
    if (r2.minX == sel2X && r2.maxX == sel2X && r2.minY == sel2Y && r2.maxY == sel2Y) return 0;

    const int maxX = b.DefMaxX, maxY = b.DefMaxY;
    for (int x = sel1X + 1; x <= maxX; ++x) {
        if (b.Blocks(x, sel1Y)) break;
        if (CheckCard2Line(b, r2, sel2Y, sel2X, sel1Y, x)) return 1;
    }
    for (int x = sel1X - 1; x >= 0; --x) {
        if (b.Blocks(x, sel1Y)) break;
        if (CheckCard2Line(b, r2, sel2Y, sel2X, sel1Y, x)) return 1;
    }
    // The frame row above the map is always empty and is not tested.
    for (int y = sel1Y + 1; y <= maxY; ++y) {
        if (y != maxY && b.Blocks(sel1X, y)) break;
        if (CheckCard2Line(b, r2, sel2Y, sel2X, y, sel1X)) return 1;
    }
    for (int y = sel1Y - 1; y >= 0; --y) {
        if (b.Blocks(sel1X, y)) break;
        if (CheckCard2Line(b, r2, sel2Y, sel2X, y, sel1X)) return 1;
    }
    return 0;
}

MakeCube::Reach MakeCube::ReachOf(const MakeCubeShared& b, int y, int x) {
    Reach r{x, x, y, y};
    while (r.maxX + 1 <= b.DefMaxX && !b.Blocks(r.maxX + 1, y))
        ++r.maxX;
    while (r.minX - 1 >= 0 && !b.Blocks(r.minX - 1, y))
        --r.minX;
    while (r.maxY + 1 <= b.DefMaxY && (r.maxY + 1 == b.DefMaxY || !b.Blocks(x, r.maxY + 1)))
        ++r.maxY;
    while (r.minY - 1 >= 0 && !b.Blocks(x, r.minY - 1))
        --r.minY;
    return r;
}

bool MakeCube::Enclosed(const MakeCubeShared& b, int y, int x) {
    return (x + 1 > b.DefMaxX || b.Blocks(x + 1, y)) && (x - 1 < 0 || b.Blocks(x - 1, y)) &&
           (y + 1 > b.DefMaxY || (y + 1 != b.DefMaxY && b.Blocks(x, y + 1))) &&
           (y - 1 < 0 || b.Blocks(x, y - 1));
}

// Tile 2's walks in the order +x, -x, +y, -y. A walk tests the middle segment once it stands in
// the corner's column (or row), and it stands there exactly when the corner's column (row) lies
// ahead of tile 2 within the walk's reach, found once for the whole search.
bool MakeCube::CheckCard2Line(const MakeCubeShared& b, const Reach& r2, int sel2Y, int sel2X,
                              int y1, int x1) {
    // Horizontal walks meet the corner's column: a vertical middle segment.
    if (x1 != sel2X && x1 >= r2.minX && x1 <= r2.maxX && CheckSamedLineX(b, sel2Y, x1, y1, x1))
        return true;
    // Vertical walks meet the corner's row: a horizontal middle segment.
    return y1 != sel2Y && y1 >= r2.minY && y1 <= r2.maxY && CheckSamedLineY(b, y1, sel2X, y1, x1);
}

bool MakeCube::CheckSamedLineX(const MakeCubeShared& b, int y2, int x2, int y1, int x1) {
    int lo = std::min(y1, y2), hi = std::max(y1, y2);
    for (int y = lo; y <= hi; ++y)
        if (b.Blocks(x1, y)) return false;
    CaleTrackPoint(b, y2, x2, y1, x1);
    return true;
}

bool MakeCube::CheckSamedLineY(const MakeCubeShared& b, int y2, int x2, int y1, int x1) {
    if (y1 != b.DefMaxY) {
        int lo = std::min(x1, x2), hi = std::max(x1, x2);
        for (int x = lo; x <= hi; ++x)
            if (b.Blocks(x, y1)) return false;
    }
    CaleTrackPoint(b, y2, x2, y1, x1);
    return true;
}

void MakeCube::CaleTrackPoint(const MakeCubeShared& b, int y2, int x2, int y1, int x1) {
    float px1 = CaleLocPointX(x1), px2 = CaleLocPointX(x2);
    // A line along a side frame column is pulled towards the tiles.
    if (x1 == x2) {
        float shift = 0;
        if (x1 == 0) shift = 0.3f * MasterStepX;
        if (x1 == b.DefMaxX) shift = -0.3f * MasterStepX;
        px1 += shift;
        px2 += shift;
    }
    const eng::Vec3 F = b.FrameDefPos[std::clamp(RunSelStage, 0, 3)];
    TrackPos0 = {px1 + F.x, F.y, CaleLocPointY(y1) + F.z};
    TrackPos1 = {px2 + F.x, F.y, CaleLocPointY(y2) + F.z};
    TrackPosCount = 2;
}
