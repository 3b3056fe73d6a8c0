// Taps on tiles: the first selects, a matching second one removes the pair.
#include "board/MakeCube.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// A second tap that does not complete a pair falls through to the bottom and becomes the new first
// selection, so a mismatch never leaves two tiles selected.
void MakeCube::SeledObject(eng::GameObject* obj) {
    if (BusyTime > 0) return;
    // The hint is cut short, not zeroed: UpdateShowHint removes the arrows only when a positive
    // time runs down, so 0 here would leave them standing.
    if (Shared().MakeCube.ShowHintTime > 0.1f) Shared().MakeCube.ShowHintTime = 0.05f;

    if (!obj || !obj->parent() || !obj->parent()->parent()) return;
    eng::GameObject* tile = obj->parent()->parent();
    const std::string name = tile->name();
    if (name.empty() || name[0] != 'M') return;

    engine().log("SeledObject " + name);
    // An unreadable name leaves the current selection as it was.
    if (!GetTouchedIndexXY(name)) return;
    if (TouchLocYR >= Shared().MakeCube.DefMaxY) return;

    if (SeledCount == 1) {
        // The selected tile shares its own face, so it has to be turned away before the comparison
        // below.
        if (name == SeledName0) return;
        TouchLocX1 = TouchLocXR;
        TouchLocY1 = TouchLocYR;
        // The path search runs only for equal faces. On success it leaves the corner points in
        // TrackPos0, TrackPos1 and TrackPosCount, which DrawLine reads, so no other search may
        // come between this call and RemovePair.
        if (Shared().MakeCube.childCubeObjType[TouchLocX0][TouchLocY0] ==
                Shared().MakeCube.childCubeObjType[TouchLocX1][TouchLocY1] &&
            CaleMatch(TouchLocY1, TouchLocX1, TouchLocY0, TouchLocX0) >= 1) {
            RemovePair();
            return;
        }
    }

    HideMaskCube0();
    Shared().PlayScript.PlayAudioIndex = AIDX_Dick;
    SeledName0 = name;
    TouchLocX0 = TouchLocXR;
    TouchLocY0 = TouchLocYR;
    SeledIndex0 = Shared().MakeCube.childCubeObjIdx[TouchLocX0][TouchLocY0];
    engine().log("SeledIndex0 " + std::to_string(SeledIndex0));
    ShowMaskCube0();
    SeledCount = 1;
}

// DrawLine must come first because it computes SeledPos0 and SeledPos1, where the two effects are
// then placed.
void MakeCube::RemovePair() {
    DrawLine(0);
    Shared().PlayScript.PlayAudioIndex = AIDX_Paired;
    Shared().PlayScript.PairsRemoved += 1;
    CreateExp(SeledPos0);
    CreateExp1(SeledPos1);
    HideMaskCube0();

    // Both indices are copied before the cells are emptied, since the animation and the renaming
    // still need them.
    const int a = Shared().MakeCube.childCubeObjIdx[TouchLocX0][TouchLocY0];
    const int b = Shared().MakeCube.childCubeObjIdx[TouchLocX1][TouchLocY1];
    SetAniCellsToStart(a, ANI_REMOVE);
    SetAniCellsToStart(b, ANI_REMOVE);
    // A tile whose name starts with "D" is on its way out and cannot be tapped again.
    for (int idx : {a, b})
        if (eng::GameObject* t = TileObject(idx); t && !t->name().empty())
            t->setName("D" + t->name().substr(1));

    Shared().MakeCube.childCubeObjIdx[TouchLocX0][TouchLocY0] = cell::Empty;
    Shared().MakeCube.childCubeObjIdx[TouchLocX1][TouchLocY1] = cell::Empty;
    Shared().MakeCube.childCubeObjType[TouchLocX0][TouchLocY0] = 0;
    Shared().MakeCube.childCubeObjType[TouchLocX1][TouchLocY1] = 0;
    SeledCount = 0;
    BusyTime = 0.1f;

    // While tiles remain, a short timer makes Update recount the pairs, and a count of 0 there
    // starts a reshuffle. A cleared board also has no pairs, so it skips the timer and sets
    // FinalFlag instead.
    Shared().PlayScript.CardAmount -= 2;
    if (Shared().PlayScript.CardAmount != 0) {
        StartCheckEnPairAmountTime = 0.01f;
    } else {
        Shared().PlayScript.enPairAmounmt = 0;
        Shared().PlayScript.FinalFlag = 1;
    }
}

// Reads x after the second ':' and y after the third; whatever stands between the first two is
// ignored. "M:5:12:7" gives x = 12 and y = 7. TouchLocXR and TouchLocYR are written only once
// every check has passed, so a failed call keeps their old values.
bool MakeCube::GetTouchedIndexXY(std::string_view str) {
    size_t c1 = str.find(':');
    if (c1 == std::string_view::npos) return false;
    size_t c2 = str.find(':', c1 + 1);
    if (c2 == std::string_view::npos) return false;
    size_t c3 = str.find(':', c2 + 1);
    if (c3 == std::string_view::npos) return false;

    // Each coordinate is one or two digits right after its ':'.
    if (c2 + 1 >= str.size() || !IsDigit(str[c2 + 1])) return false;
    int x = str[c2 + 1] - '0';
    if (c2 + 2 < str.size() && IsDigit(str[c2 + 2])) x = 10 * x + (str[c2 + 2] - '0');

    if (c3 + 1 >= str.size() || !IsDigit(str[c3 + 1])) return false;
    int y = str[c3 + 1] - '0';
    if (c3 + 2 < str.size() && IsDigit(str[c3 + 2])) y = 10 * y + (str[c3 + 2] - '0');

    // A cell outside the grids cannot be a tile's.
    if (x >= GridSide || y >= GridSide) return false;
    TouchLocXR = x;
    TouchLocYR = y;
    return true;
}

void MakeCube::CreateExp(eng::Vec3 pos) {
    if (eng::GameObject* old = SeledExp.get()) engine().destroy(old);
    SeledExp = engine().instantiate("MyParticles/My_QXSelected",
                                    {pos.x, pos.y + 0.5f * MasterStepZ, pos.z}, quatAng);
}

// The second tile's effect has its own handle; sharing SeledExp would destroy the first tile's
// effect as this one appears.
void MakeCube::CreateExp1(eng::Vec3 pos) {
    if (eng::GameObject* old = SeledExp1.get()) engine().destroy(old);
    SeledExp1 = engine().instantiate("MyParticles/My_QXSelected",
                                     {pos.x, pos.y + 0.5f * MasterStepZ, pos.z}, quatAng);
}
