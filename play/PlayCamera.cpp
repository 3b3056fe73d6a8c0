// Camera: field of view by screen shape and mode, the opening tour over all boards, and the move
// to the next board. Each move ends by raising ChangeStageFlag, which the flow waits for.
#include "play/PlayScript.h"

namespace {

// Views of the opening tour (indices into CamDefPos), the wait before each leg and its speed.
constexpr int kTourEasy[] = {1, 3, 2, 1};
constexpr int kTourHard[] = {1, 4, 3, 2, 1};
constexpr float kTourWait[] = {1.0f, 0.3f, 0.3f, 0.3f, 0.3f};
constexpr float kTourSpeed[] = {10, 24, 12, 12, 12};

struct CameraRow {
    float easyFov, hardFov, hardBackY;
};

CameraRow RowFor(float rateWH) {
    if (rateWH > 0.74f) return {22, 27, -8.5f};
    if (rateWH < 0.48f) return {34, 44, -6.35f};
    if (rateWH < 0.51f) return {31, 39, -6.95f};
    return {30, 35, -7.6f};
}

bool SamePoint(eng::Vec3 a, eng::Vec3 b) {
    return eng::Length(a - b) <= 0.00001f;
}

}  // namespace

eng::Camera* PlayScript::mainCamera() const {
    if (_camPlayer)
        if (auto* c = _camPlayer->getComponent<eng::Camera>()) return c;
    return engine().mainCamera();
}

eng::GameObject* PlayScript::mainCameraObject() const {
    eng::Camera* c = mainCamera();
    return c ? &c->gameObject() : nullptr;
}

void PlayScript::InitCameraPos() {
    eng::Vec3 offset = RateWH > 0.74f ? eng::Vec3{0, 6, -6} : eng::Vec3{0, 6, -5.5f};
    for (size_t i = 0; i < 4; ++i)
        CamDefPos[i + 1] = Shared().MakeCube.FrameDefPos[i] + offset;
    MainCamMoveStep = 0;
}

void PlayScript::SetupCamera() {
    CameraRow row = RowFor(RateWH);
    eng::Camera* cam = mainCamera();
    if (cam) cam->fieldOfView = SelLevel == 1 ? row.hardFov : row.easyFov;
    if (SelLevel == 1 && BackPanelObj) {
        eng::Vec3 p = BackPanelObj->position();
        BackPanelObj->setPosition({p.x, row.hardBackY, p.z});
    }
    if (auto* o = mainCameraObject()) o->setPosition(CamDefPos[1]);
}

void PlayScript::SetMainCameraPos(int idx, int type) {
    engine().log(" SetMainCameraPos " + std::to_string(idx) + " " + std::to_string(type));
    // Indices below 0 name no board either; they are refused like those above 3.
    if (idx > 3 || idx < 0) return;
    MainCamMoveType = type;
    CamPosIdx = idx;
    ChangeStageFlag = false;
    MainCamMoveStep = 1;
    MainCamMoveTime = 1.05f;
    MainCamMoveSpeed = 12;
    RunCamStep = 0;
}

void PlayScript::UpdateMainCamPos(float dtime) {
    if (MainCamMoveType != 0)
        UpdateMainCamPos1(dtime);
    else
        UpdateMainCamPos9(dtime);
}

void PlayScript::UpdateMainCamPos1(float dtime) {
    if (MainCamMoveTime >= 0) MainCamMoveTime -= dtime;
    eng::GameObject* cam = mainCameraObject();
    switch (MainCamMoveStep) {
        case 1:
            MainCamMoveStep = 3;
            break;
        case 3:
            if (MainCamMoveTime > 0) break;
            NewCamPos = CamDefPos[static_cast<size_t>(CamPosIdx + 1)];
            MainCamMoveTime = 1;
            MainCamMoveStep = 4;
            break;
        case 4:
            if (cam)
                cam->setPosition(
                    eng::MoveTowards(cam->position(), NewCamPos, MainCamMoveSpeed * dtime));
            if (MainCamMoveTime > 0) break;
            if (cam) cam->setPosition(NewCamPos);
            MainCamMoveStep = 0;
            ChangeStageFlag = true;
            engine().log(" ChangeStageFlag True");
            break;
        default:
            break;
    }
}

void PlayScript::UpdateMainCamPos9(float dtime) {
    if (MainCamMoveTime >= 0) MainCamMoveTime -= dtime;
    bool hard = TargetMax == 4;
    int legs = TargetMax + 1;
    eng::GameObject* cam = mainCameraObject();
    switch (MainCamMoveStep) {
        case 1:
            MainCamMoveTime = kTourWait[RunCamStep];
            MainCamMoveStep = 2;
            break;
        case 2:
            if (MainCamMoveTime > 0) break;
            MainCamMoveTime = 1.5f;
            MainCamMoveStep = 3;
            break;
        case 3: {
            int view = hard ? kTourHard[RunCamStep] : kTourEasy[RunCamStep];
            eng::Vec3 target = CamDefPos[static_cast<size_t>(view)];
            bool arrived = true;
            if (cam) {
                cam->setPosition(
                    eng::MoveTowards(cam->position(), target, kTourSpeed[RunCamStep] * dtime));
                arrived = SamePoint(cam->position(), target);
            }
            if (!arrived && MainCamMoveTime > 0) break;
            if (cam) cam->setPosition(target);
            RunCamStep += 1;
            if (RunCamStep < legs) {
                MainCamMoveStep = 1;
            } else {
                MainCamMoveStep = 0;
                ChangeStageFlag = true;
            }
            break;
        }
        default:
            break;
    }
}
