// Taps become tile selections through a camera ray pick; Page Up and Page Down move the camera
// from board to board.
#include "play/PlayScript.h"

void PlayScript::Checkray() {
    if (CheckRayTime >= 0) return;
    eng::Input& in = engine().input();
    if (!in.pointerDown()) return;
    eng::Camera* cam = mainCamera();
    if (!cam) return;
    _ray = engine().screenPointToRay(*cam, in.pointerPosition());
    auto hit = engine().raycast(_ray, _fDistance);
    if (!hit) return;
    _rayhit = *hit;
    eng::GameObject* obj = _rayhit.object;
    engine().log("sel  " + obj->name());
    // Only the clickable part of a tile counts, even when a tile lies behind what was hit.
    if (obj->name() != "Card") return;
    engine().sendMessage(CubeManager.get(), "SeledObject", eng::ObjRef(obj));
    CheckRayTime = 0.1f;
}

void PlayScript::CheckKeyboard() {
    // The GUI pass runs several times per frame and a key that went down counts as down in
    // every pass: take each key press once, in the first pass of its frame.
    int frame = engine().frameCount();
    if (frame == KeyFrame) return;
    KeyFrame = frame;
    eng::Input& in = engine().input();
    if (in.keyDown(eng::Key::PageUp)) {
        CamPosIdx = CamPosIdx + 1 >= TargetMax ? 0 : CamPosIdx + 1;
        SetMainCameraPos(CamPosIdx, 1);
    }
    if (in.keyDown(eng::Key::PageDown)) {
        CamPosIdx = CamPosIdx - 1 < 0 ? TargetMax - 1 : CamPosIdx - 1;
        SetMainCameraPos(CamPosIdx, 1);
    }
}
