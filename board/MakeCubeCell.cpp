// Starting the tiles' cell animations: grow-in, selected bob, snap back, fly-away.
#include "board/MakeCube.h"
#include "effects/AniCellScript.h"

eng::GameObject* MakeCube::TileObject(int idx) const {
    if (idx < 0 || idx >= TileSlots) return nullptr;
    return childCubeObj[idx].get();
}

// Attaches an AniCellScript at a tile's first animation and reuses it afterwards. The cases only
// fill in its parameters from childCubeObjOrgPos and childCubeObjNewPos, so both must be current
// before the call. Indexes from AniCellSlots (300) up get no animation, although TileObject
// accepts them up to 499.
void MakeCube::SetAniCellsToStart(int idx, int type) {
    if (idx < 0 || idx >= AniCellSlots) return;
    eng::GameObject* tile = TileObject(idx);
    AniCellSlot& slot = AniCellScripts[idx];
    // A slot left over from a tile of an earlier board is stale: attach afresh.
    if (!slot.script || slot.tile.get() != tile || !tile) {
        // Emptied before the null test, so a tile that is gone leaves no script pointer behind in
        // its slot.
        slot = {};
        if (!tile) return;
        slot.tile = tile;
        slot.script = &tile->addComponent<AniCellScript>();
    }
    AniCellScript& cell = *slot.script;
    auto& rnd = engine().random();
    switch (type) {
        case ANI_START:
            cell.OrgPosition = childCubeObjOrgPos[idx];
            cell.NewPosition = childCubeObjNewPos[idx];
            cell.Speed = 2.3f;
            // Gives a delay between 0.2 and 1.05, so the tiles do not all start together.
            cell.StartDelayTime = rnd.range(-0.1f, 0.75f) + 0.3f;
            cell.ObjectStep = 3000;
            break;
        case ANI_SElED:
            cell.OrgPosition = childCubeObjOrgPos[idx];
            cell.NewPosition = childCubeObjOrgPos[idx] + eng::Vec3{0, 0.05f, 0};
            cell.Speed = 0.3f;
            cell.ObjecOneStepTime = 0.5f;
            cell.StartDelayTime = rnd.range(-0.1f, 0.2f) + 0.1f;
            cell.ObjectStep = 8000;
            break;
        case ANI_NORMAL:
            cell.OrgPosition = childCubeObjOrgPos[idx];
            cell.NewPosition = childCubeObjNewPos[idx];
            // Speed and StartDelayTime keep the values of the previous animation here.
            cell.ObjectStep = 2000;
            break;
        case ANI_REMOVE:
            cell.OrgPosition = childCubeObjOrgPos[idx];
            cell.NewPosition = childCubeObjOrgPos[idx] + eng::Vec3{0, 5, 0};
            cell.Speed = 5;
            cell.ObjecRunStepTime = 1;
            cell.StartDelayTime = rnd.range(-0.1f, 0.4f) + 0.3f;
            cell.ObjectStep = 4000;
            break;
        default:
            break;
    }
}

void MakeCube::ShowMaskCube0() {
    // Kept apart from SeledIndex0, so HideMaskCube0 still finds this tile after the selection has
    // changed. There is room for one index, so hide the old tile before showing another.
    childCubeMaskIdx0 = SeledIndex0;
    SetAniCellsToStart(SeledIndex0, ANI_SElED);
    MarkSelected(SeledIndex0, true);
}

void MakeCube::HideMaskCube0() {
    // -1 means no tile is marked, so a repeated call does nothing.
    if (childCubeMaskIdx0 < 0) return;
    SetAniCellsToStart(childCubeMaskIdx0, ANI_NORMAL);
    MarkSelected(childCubeMaskIdx0, false);
    childCubeMaskIdx0 = -1;
}

void MakeCube::MarkSelected(int idx, bool selected) {
    eng::GameObject* tile = TileObject(idx);
    if (!tile) return;
    if (eng::GameObject* mark = tile->find(SelectedMarkName)) mark->setActive(selected);
    if (eng::GameObject* body = tile->find("Body"))
        if (auto* box = body->getComponent<eng::MeshRenderer>()) {
            box->color = selected ? SelectedTileColor : TileColor;
            box->changed();
        }
}
