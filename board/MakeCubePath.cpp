// The path rule: two tiles connect by at most three axis-parallel segments through empty cells,
// inside the map or through the one-cell frame around it. The walks run in a fixed order
// (+x, -x, +y, -y; nearest corner first) so the corners found are always the same ones.
#include <algorithm>
#include <cstdlib>

#include "board/MakeCube.h"

int MakeCube::CaleMatch(int sel2Y, int sel2X, int sel1Y, int sel1X) {
    TrackPosCount = 0;
    if (std::abs(sel2Y - sel1Y) + std::abs(sel2X - sel1X) == 1) return 2;

    for (int x = sel1X + 1; x <= Shared().MakeCube.DefMaxX; ++x) {
        if (Blocks(x, sel1Y)) break;
        if (CheckCard2Line(sel2Y, sel2X, sel1Y, x)) return 1;
    }
    for (int x = sel1X - 1; x >= 0; --x) {
        if (Blocks(x, sel1Y)) break;
        if (CheckCard2Line(sel2Y, sel2X, sel1Y, x)) return 1;
    }
    // The frame row above the map is always empty and is not tested.
    for (int y = sel1Y + 1; y <= Shared().MakeCube.DefMaxY; ++y) {
        if (y != Shared().MakeCube.DefMaxY && Blocks(sel1X, y)) break;
        if (CheckCard2Line(sel2Y, sel2X, y, sel1X)) return 1;
    }
    for (int y = sel1Y - 1; y >= 0; --y) {
        if (Blocks(sel1X, y)) break;
        if (CheckCard2Line(sel2Y, sel2X, y, sel1X)) return 1;
    }
    return 0;
}

bool MakeCube::CheckCard2Line(int sel2Y, int sel2X, int y1, int x1) {
    // Horizontal walks meet the corner's column: a vertical middle segment.
    for (int x = sel2X + 1; x <= Shared().MakeCube.DefMaxX; ++x) {
        if (Blocks(x, sel2Y)) break;
        if (x == x1 && CheckSamedLineX(sel2Y, x1, y1, x1)) return true;
    }
    for (int x = sel2X - 1; x >= 0; --x) {
        if (Blocks(x, sel2Y)) break;
        if (x == x1 && CheckSamedLineX(sel2Y, x1, y1, x1)) return true;
    }
    // Vertical walks meet the corner's row: a horizontal middle segment.
    for (int y = sel2Y + 1; y <= Shared().MakeCube.DefMaxY; ++y) {
        if (y != Shared().MakeCube.DefMaxY && Blocks(sel2X, y)) break;
        if (y == y1 && CheckSamedLineY(y1, sel2X, y1, x1)) return true;
    }
    for (int y = sel2Y - 1; y >= 0; --y) {
        if (Blocks(sel2X, y)) break;
        if (y == y1 && CheckSamedLineY(y1, sel2X, y1, x1)) return true;
    }
    return false;
}

bool MakeCube::CheckSamedLineX(int y2, int x2, int y1, int x1) {
    int lo = std::min(y1, y2), hi = std::max(y1, y2);
    for (int y = lo; y <= hi; ++y)
        if (Blocks(x1, y)) return false;
    CaleTrackPoint(y2, x2, y1, x1);
    return true;
}

bool MakeCube::CheckSamedLineY(int y2, int x2, int y1, int x1) {
    if (y1 != Shared().MakeCube.DefMaxY) {
        int lo = std::min(x1, x2), hi = std::max(x1, x2);
        for (int x = lo; x <= hi; ++x)
            if (Blocks(x, y1)) return false;
    }
    CaleTrackPoint(y2, x2, y1, x1);
    return true;
}

void MakeCube::CaleTrackPoint(int y2, int x2, int y1, int x1) {
    TrackPosCount = 2;
    float px1 = CaleLocPointX(x1), px2 = CaleLocPointX(x2);
    // A line along a side frame column is pulled towards the tiles.
    if (x1 == x2) {
        float shift = 0;
        if (x1 == 0) shift = 0.3f * MasterStepX;
        if (x1 == Shared().MakeCube.DefMaxX) shift = -0.3f * MasterStepX;
        px1 += shift;
        px2 += shift;
    }
    const eng::Vec3 F = Shared().MakeCube.FrameDefPos[std::clamp(RunSelStage, 0, 3)];
    TrackPos0 = {px1 + F.x, F.y, CaleLocPointY(y1) + F.z};
    TrackPos1 = {px2 + F.x, F.y, CaleLocPointY(y2) + F.z};
}
