// Removable pairs: the greedy count, the automatic and the player's reshuffle, and the hint.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "board/MakeCube.h"

namespace {

// Faces that get their own candidate list; a board with other values takes the plain scan.
constexpr int kFaceBuckets = 64;
// Deals tried by a reshuffle before it gives up and leaves the board without a removable pair.
constexpr int kReshuffleTries = 50;

}  // namespace

int MakeCube::CheckEnPairAmount() {
    MakeCubeShared& b = Shared().MakeCube;
    b.enPairAmounmt = 0;
    enPairHitX1 = enPairHitY1 = enPairHitX2 = enPairHitY2 = -1;
    const int maxX = std::min(b.DefMaxX, GridSide);
    const int maxY = std::min(b.DefMaxY, GridSide);
    const Grid& type = b.childCubeObjType;

    // The tiles in board order (rows from the lowest, columns from the left), each linked to
    // the next tile of its face. A first tile's candidates are then only the tiles of its face
    // after it, met in the same order as the full scan meets them: a tile before it that is
    // still free was a first tile itself and found no path to it, and the path rule does not
    // depend on which of the two tiles it starts from. A walled-in tile joins only a
    // neighbour, so no search is run for it.
    struct Tile {
        int8_t x, y;
        int16_t next;
        bool enclosed;
    };
    std::array<Tile, GridSide * GridSide> tiles;
    std::array<int16_t, kFaceBuckets> tail;
    tail.fill(-1);
    int n = 0;
    bool bucketed = true;
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x) {
            if (!b.IsTileCell(x, y)) continue;
            const int face = type[x][y];
            if (face < 0 || face >= kFaceBuckets) bucketed = false;
            tiles[n] = {static_cast<int8_t>(x), static_cast<int8_t>(y), -1, Enclosed(b, y, x)};
            if (bucketed) {
                if (tail[face] >= 0) tiles[tail[face]].next = static_cast<int16_t>(n);
                tail[face] = static_cast<int16_t>(n);
            }
            ++n;
        }

    // One flag per tile: counted in a pair.
    std::array<bool, GridSide * GridSide> counted;
    std::fill(counted.begin(), counted.begin() + n, false);
    auto pairUp = [&](int i, int j) {
        counted[i] = counted[j] = true;
        if (++b.enPairAmounmt == 1) {
            enPairHitX1 = tiles[i].x;
            enPairHitY1 = tiles[i].y;
            enPairHitX2 = tiles[j].x;
            enPairHitY2 = tiles[j].y;
        }
    };
    auto joins = [&](const Tile& t1, const Tile& t2) {
        if (std::abs(t1.x - t2.x) + std::abs(t1.y - t2.y) == 1) return true;
        return !t1.enclosed && !t2.enclosed && CaleMatch(b, t2.y, t2.x, t1.y, t1.x) >= 1;
    };
    for (int i = 0; i < n; ++i) {
        if (counted[i]) continue;
        const Tile& t1 = tiles[i];
        if (bucketed) {
            for (int j = t1.next; j >= 0; j = tiles[j].next) {
                if (counted[j] || !joins(t1, tiles[j])) continue;
                pairUp(i, j);
                break;
            }
        } else {
            const int face = type[t1.x][t1.y];
            for (int j = i + 1; j < n; ++j) {
                if (counted[j] || type[tiles[j].x][tiles[j].y] != face || !joins(t1, tiles[j]))
                    continue;
                pairUp(i, j);
                break;
            }
        }
    }
    return b.enPairAmounmt;
}

int MakeCube::ReshuffleProc() {
    int n = 0;
    for (int i = 0; i < kReshuffleTries; ++i) {
        RandomStartup(false, RunSelStage);
        n = CheckEnPairAmount();
        if (n > 0) break;
    }
    return n;
}

void MakeCube::DestroyHintArrows() {
    if (eng::GameObject* a = childCubeHint0.get()) engine().destroy(a);
    if (eng::GameObject* b = childCubeHint1.get()) engine().destroy(b);
    childCubeHint0.reset();
    childCubeHint1.reset();
}

void MakeCube::SetReshuffle(int) {
    if (BusyTime > 0) return;
    HideMaskCube0();
    SeledCount = 0;
    BusyTime = 1.9f;
    Shared().PlayScript.PlayAudioIndex = AIDX_Reshuffle;
    DestroyHintArrows();
    ShowHintStep = 0;
    Shared().MakeCube.ShowHintTime = 0;
    Shared().PlayScript.enPairAmounmt = ReshuffleProc();
}

void MakeCube::SetHint(int) {
    if (BusyTime > 0) return;
    if (Shared().MenuScript.HintCount >= 1) --Shared().MenuScript.HintCount;
    HideMaskCube0();
    SeledCount = 0;
    DestroyHintArrows();

    const eng::Vec3 F = Shared().MakeCube.FrameDefPos[std::clamp(RunSelStage, 0, 3)];
    const float height = 1.1f * MasterStepY + F.y;
    eng::Vec3 p0{CaleLocPointX(enPairHitX1) + F.x + 0.05f, height,
                 CaleLocPointY(enPairHitY1) + F.z};
    ShowHintOrgPos[0] = p0;
    quatAng = eng::Quat::Euler(20, 0, 0);
    childCubeHint0 = engine().instantiate("General/HintArrow", p0, quatAng);
    quatAng = eng::Quat::Euler(0, 0, 0);

    Shared().PlayScript.PlayAudioIndex = AIDX_Hint;

    eng::Vec3 p1{CaleLocPointX(enPairHitX2) + F.x, height, CaleLocPointY(enPairHitY2) + F.z};
    ShowHintOrgPos[1] = p1;
    quatAng = eng::Quat::Euler(20, 0, 0);
    childCubeHint1 = engine().instantiate("General/HintArrow", p1, quatAng);
    quatAng = eng::Quat::Euler(0, 0, 0);

    Shared().MakeCube.ShowHintTime = 5.5f;
    BusyTime = 0.35f;
    ShowHintStep = 1;
}

void MakeCube::UpdateShowHint(float dtime) {
    if (ShowHintStep == 0) return;
    if (Shared().MakeCube.ShowHintTime > 0) {
        Shared().MakeCube.ShowHintTime -= dtime;
        // Ends at 0 too: a time landing on exactly 0 would never be counted down again, and the
        // arrows would stay for good.
        if (Shared().MakeCube.ShowHintTime <= 0) {
            DestroyHintArrows();
            ShowHintStep = 0;
            return;
        }
    }
    ShowHintStepTime -= dtime;
    const float d = 0.2f * dtime;
    std::array<eng::GameObject*, 2> arrows{childCubeHint0.get(), childCubeHint1.get()};
    auto moveArrows = [&] {
        for (int i = 0; i < 2; ++i)
            if (arrows[i])
                arrows[i]->setPosition(
                    eng::MoveTowards(arrows[i]->position(), ShowHintNewPos[i], d));
    };
    switch (ShowHintStep) {
        case 1:
            for (int i = 0; i < 2; ++i)
                ShowHintNewPos[i] = ShowHintOrgPos[i] + eng::Vec3{0, 0.04f, 0};
            ShowHintStepTime = 0.5f;
            ShowHintStep = 2;
            break;
        case 2:
            moveArrows();
            if (ShowHintStepTime <= 0) {
                for (int i = 0; i < 2; ++i)
                    ShowHintNewPos[i] = ShowHintOrgPos[i] + eng::Vec3{0, -0.08f, 0};
                ShowHintStepTime = 0.5f;
                ShowHintStep = 3;
            }
            break;
        case 3:
            moveArrows();
            if (ShowHintStepTime <= 0) {
                ShowHintStepTime = 0.5f;
                ShowHintStep = 1;
            }
            break;
        default:
            break;
    }
}
