// Removable pairs: the greedy count, the automatic and the player's reshuffle, and the hint.
#include <algorithm>

#include "board/MakeCube.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"

int MakeCube::CheckEnPairAmount() {
    // One flag per cell: a counted tile.
    std::array<std::array<bool, GridSide>, GridSide> counted{};
    enPairAmounmt = 0;
    enPairHitX1 = enPairHitY1 = enPairHitX2 = enPairHitY2 = -1;
    const int maxX = std::min(DefMaxX, GridSide);
    const int maxY = std::min(DefMaxY, GridSide);

    for (int y1 = 0; y1 < maxY; ++y1) {
        for (int x1 = 0; x1 < maxX; ++x1) {
            if (!IsTileCell(x1, y1) || counted[x1][y1]) continue;
            const int face = childCubeObjType[x1][y1];
            bool found = false;
            for (int y2 = 0; y2 < maxY && !found; ++y2) {
                for (int x2 = 0; x2 < maxX; ++x2) {
                    if ((x2 == x1 && y2 == y1) || !IsTileCell(x2, y2) || counted[x2][y2] ||
                        childCubeObjType[x2][y2] != face || CaleMatch(y2, x2, y1, x1) < 1)
                        continue;
                    counted[x1][y1] = counted[x2][y2] = true;
                    if (++enPairAmounmt == 1) {
                        enPairHitX1 = x1;
                        enPairHitY1 = y1;
                        enPairHitX2 = x2;
                        enPairHitY2 = y2;
                    }
                    found = true;
                    break;
                }
            }
        }
    }
    return enPairAmounmt;
}

int MakeCube::ReshuffleProc() {
    int n = 0;
    for (int i = 0; i < 50; ++i) {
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
    PlayScript::PlayAudioIndex = PlayScript::AIDX_Reshuffle;
    DestroyHintArrows();
    ShowHintStep = 0;
    ShowHintTime = 0;
    int n = 0;
    for (int i = 0; i < 50; ++i) {
        RandomStartup(false, RunSelStage);
        n = CheckEnPairAmount();
        if (n > 0) break;
    }
    PlayScript::enPairAmounmt = n;
}

void MakeCube::SetHint(int) {
    if (BusyTime > 0) return;
    if (MenuScript::HintCount >= 1) --MenuScript::HintCount;
    HideMaskCube0();
    SeledCount = 0;
    DestroyHintArrows();

    const eng::Vec3 F = FrameDefPos[std::clamp(RunSelStage, 0, 3)];
    const float height = 1.1f * MasterStepY + F.y;
    eng::Vec3 p0{CaleLocPointX(enPairHitX1) + F.x + 0.05f, height,
                 CaleLocPointY(enPairHitY1) + F.z};
    ShowHintOrgPos[0] = p0;
    quatAng = eng::Quat::Euler(20, 0, 0);
    childCubeHint0 = engine().instantiate("General/HintArrow", p0, quatAng);
    quatAng = eng::Quat::Euler(0, 0, 0);

    PlayScript::PlayAudioIndex = PlayScript::AIDX_Hint;

    eng::Vec3 p1{CaleLocPointX(enPairHitX2) + F.x, height, CaleLocPointY(enPairHitY2) + F.z};
    ShowHintOrgPos[1] = p1;
    quatAng = eng::Quat::Euler(20, 0, 0);
    childCubeHint1 = engine().instantiate("General/HintArrow", p1, quatAng);
    quatAng = eng::Quat::Euler(0, 0, 0);

    ShowHintTime = 5.5f;
    BusyTime = 0.35f;
    ShowHintStep = 1;
}

void MakeCube::UpdateShowHint(float dtime) {
    if (ShowHintStep == 0) return;
    if (ShowHintTime > 0) {
        ShowHintTime -= dtime;
        if (ShowHintTime < 0) {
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
