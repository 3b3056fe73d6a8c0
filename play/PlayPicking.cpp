// Taps become tile selections through a camera ray pick; Page Up and Page Down move the camera
// from board to board; H, R, M and P (and the pad's Start and B) work the top panel's buttons.
#include "play/PlayScript.h"

void PlayScript::Checkray() {
    if (CheckRayTime >= 0 || Paused) return;
    eng::Input& in = engine().input();
    if (!in.pointerDown()) return;
    eng::Camera* cam = mainCamera();
    if (!cam) return;
    // Where the press went down: a release in the same frame may lie elsewhere.
    _ray = engine().screenPointToRay(*cam, in.pressPosition());
    auto hit = engine().raycast(_ray, _fDistance);
    if (!hit) return;
    _rayhit = *hit;
    PickCard(_rayhit.object);
}

void PlayScript::PickCard(eng::GameObject* obj) {
    engine().log("sel  " + obj->name());
    // Only the clickable part of a tile counts, even when a tile lies behind what was hit.
    if (obj->name() != "Card") return;
    engine().sendMessage(CubeManager.get(), "SeledObject", eng::ObjRef(obj));
    CheckRayTime = 0.1f;
}

void PlayScript::CheckCursor(const eng::Input& in) {
    // A press of the pointer is a player on the glass: the cursor goes.
    if (in.pointerDown()) Cursor.hide();
    MakeCube* board = CubeManager ? CubeManager->getComponent<MakeCube>() : nullptr;
    if (!board) return;
    if (in.move() != eng::Dir::None) Cursor.move(*board, in.move());
    if (in.keyDown(eng::Key::Enter) || in.keyDown(eng::Key::Space) ||
        in.padDown(eng::PadButton::A)) {
        // The first of them shows where the cursor is; the next ones tap that tile, as a tap
        // would: under the pick lock, and only while the board takes taps.
        if (!Cursor.shown())
            Cursor.move(*board, eng::Dir::None);
        else if (Shared().PlayScript.FinalFlag == 0 && StartRunFlag && CheckRayTime < 0)
            if (eng::GameObject* card = Cursor.card(*board)) PickCard(card);
    }
    Cursor.follow(*board);
}

void PlayScript::CheckKeyboard() {
    // The GUI pass runs several times per frame and a key that went down counts as down in
    // every pass: take each key press once, in the first pass of its frame.
    int frame = engine().frameCount();
    if (frame == KeyFrame) return;
    KeyFrame = frame;
    eng::Input& in = engine().input();
    CheckPlayKeys(in);
    if (Paused) return;
    CheckCursor(in);
    if (in.keyDown(eng::Key::PageUp)) {
        CamPosIdx = CamPosIdx + 1 >= TargetMax ? 0 : CamPosIdx + 1;
        SetMainCameraPos(CamPosIdx, 1);
    }
    if (in.keyDown(eng::Key::PageDown)) {
        CamPosIdx = CamPosIdx - 1 < 0 ? TargetMax - 1 : CamPosIdx - 1;
        SetMainCameraPos(CamPosIdx, 1);
    }
}

void PlayScript::CheckPlayKeys(const eng::Input& in) {
    // P and the pad's Start pause and resume; Escape and B pause (on the cover they are its
    // back, which resumes, and never reach here).
    const bool toggle = in.keyDown(eng::Key::P) || in.padDown(eng::PadButton::Start);
    const bool back = in.keyDown(eng::Key::Escape) || in.padDown(eng::PadButton::B);
    if (Paused) {
        if (toggle) OnButtonResume();
    } else if (toggle || back) {
        OnButtonPause();
        // Paused by a key: the cover's button shows the focus at once.
        engine().ui().showFocus();
    }
    // The sound switch works paused or not: it stops no time.
    if (in.keyDown(eng::Key::M)) OnButtonSound(!Shared().MenuScript.SelSoundFlag);
    if (Paused) return;
    if (in.keyDown(eng::Key::H)) OnHint();
    if (in.keyDown(eng::Key::R)) OnReshuffle();
}
