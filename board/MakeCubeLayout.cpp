// Cell positions, the aspect-ratio shift and the ground of every board slot.
#include "board/MakeCube.h"

// Ratios are tested from the widest down, with the narrowest cut off before the final return,
// which therefore serves 0.51 up to 0.62. A 9:16 screen, 0.5625, fails all four tests and gets
// 0.15, while 0.625 stops at the third and gets 0.1.
float MakeCube::ScreenOffsetFor(float rateWH) {
    if (rateWH >= 0.74f) return -0.015f;
    if (rateWH >= 0.63f) return 0.03f;
    if (rateWH >= 0.62f) return 0.1f;
    if (rateWH < 0.51f) return 0.2f;
    return 0.15f;
}

void MakeCube::InitFrame() {
    eng::GameObject* groups = engine().find("FrameGroups");
    FrameGroups = groups;
    const auto& origins = Shared().MakeCube.FrameDefPos;
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* g = engine().createObject("FrameGroup" + std::to_string(i));
        if (groups) g->setParent(groups, false);
        g->setLocalPosition(origins[i]);
        FrameGroup[i] = g;
    }
}

void MakeCube::CreateFrame(int idx) {
    if (ExtDefMaxY < 2 || idx < 0 || idx >= 4) return;
    eng::GameObject* group = FrameGroup[idx].get();
    const MakeCubeShared& grids = Shared().MakeCube;
    const Grid& def = grids.childCubeObjDef[idx];
    // The position is set again after parenting, this time as a local one, so a piece sits
    // relative to its group's origin. A prefab that yields no object is skipped.
    auto place = [&](const char* path, eng::Vec3 pos, eng::Vec3 euler) {
        eng::GameObject* piece = engine().instantiate(path, pos, eng::Quat::Euler(euler));
        if (!piece) return;
        if (group) piece->setParent(group, true);
        piece->setLocalPosition(pos);
    };
    // Map columns start at 1 because DecodeLevelMap advances the column before it writes. A map 6
    // cells wide gives DefMaxX 7, so x runs from 1 to 6.
    for (int y = 1; y < ExtDefMaxY && y < GridSide; ++y) {
        for (int x = 1; x < grids.DefMaxX && x < GridSide; ++x) {
            int c = def[x][y];
            eng::Vec3 ground{CaleLocPointX(x), -0.05f, CaleLocPointY(y)};
            if (c == mapcode::Obstacle || c == mapcode::Open) {
                place("General/GroundGress", ground, {-90, 0, 0});
                if (c == mapcode::Obstacle)
                    place("General/Obstacle",
                          {CaleLocPointX(x) + 0.01f, 0.07f, CaleLocPointY(y) - 0.11f}, {15, 0, 0});
            } else if (c == mapcode::Tile && y < grids.DefMaxY) {
                // The parity of x + y makes a checkerboard: (1,1) takes GroundFrame0 and (2,1)
                // GroundFrame1.
                place((x + y) % 2 == 0 ? "General/GroundFrame0" : "General/GroundFrame1", ground,
                      {-90, 0, 0});
            }
        }
    }
}
