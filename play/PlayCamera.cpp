// Camera: field of view by screen shape and mode, the opening tour over all boards, and the move
// to the next board. Each move ends by raising ChangeStageFlag, which the flow waits for.
#include <algorithm>

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "state/Settings.h"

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

// A fitted view looks down at most this steeply (degrees below the horizon): enough to bring
// the far rows of a hard board near the size of the near ones on a tall phone, while the tiles'
// fronts still show.
constexpr float kFittedMaxPitch = 60;
// A fitted view sees the board from farther away, through a narrower field of view (degrees),
// so the far rows shrink less against the near ones.
constexpr float kFittedFieldOfView = 20;
// Room left between the board and the free area's edges, as a share of the shorter side.
constexpr float kBorder = 0.015f;

// The farthest tile stays within this share of the pick ray's reach, so a tap on it is always
// taken.
constexpr float kPickReachShare = 0.95f;

// The view fitted to the board: steeper where the screen's height allows, through the narrow
// field of view, widened (towards the set-up's) only as far as needed for the farthest tile to
// stay within the pick ray's reach.
viewfit::Pose FittedView(const std::vector<eng::Vec3>& outline, const viewfit::Pose& setup,
                         float pickDistance, const eng::Screen& screen, const viewfit::Area& area) {
    return viewfit::FitWithinReach(
        outline, setup, kFittedFieldOfView, setup.pitch, std::max(setup.pitch, kFittedMaxPitch),
        pickDistance * kPickReachShare, screen.width, screen.height, area);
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
    // The view as set up; the board's fit starts from it and keeps the camera's clip planes.
    SetupView.fieldOfView = SelLevel == 1 ? row.hardFov : row.easyFov;
    if (cam) {
        SetupView.nearClip = cam->nearClip;
        SetupView.farClip = cam->farClip;
    }
    if (auto* o = mainCameraObject()) SetupView.pitch = o->eulerAngles().x;
    SetupView.offset = CamDefPos[1] - Shared().MakeCube.FrameDefPos[0];
    BoardView = SetupView;
    BoardViewFitted = false;
}

std::vector<eng::Vec3> PlayScript::BoardOutline() const {
    std::vector<eng::Vec3> points;
    BoardOutline(points);
    return points;
}

void PlayScript::BoardOutline(std::vector<eng::Vec3>& points) const {
    points.clear();
    const MakeCube* board = CubeManager ? CubeManager->getComponent<MakeCube>() : nullptr;
    const int maxX = Shared().MakeCube.DefMaxX, maxY = Shared().MakeCube.DefMaxY;
    if (!board || maxX < 2 || maxY < 2) return;
    // The box around the tile cells, the tiles standing a little nearer than their cells, and
    // the corners of the margin ring where a connection line runs (drawn a little nearer than
    // the cells and just above the ground).
    const float halfX = board->MasterStepX * 0.5f, halfZ = board->MasterStepY * 0.5f;
    const float x0 = board->CaleLocPointX(1) - halfX, x1 = board->CaleLocPointX(maxX - 1) + halfX;
    const float z0 = board->CaleLocPointY(1) - 0.07f - halfZ;
    const float z1 = board->CaleLocPointY(maxY - 1) - 0.07f + halfZ;
    for (float x : {x0, x1})
        for (float z : {z0, z1})
            for (float y : {0.0f, board->MasterStepZ})
                points.push_back({x, y, z});
    for (int x : {0, maxX})
        for (int y : {0, maxY})
            points.push_back({board->CaleLocPointX(x), 0.03f, board->CaleLocPointY(y) - 0.1f});
}

bool PlayScript::topPanelBeside() const {
    return eng::Sideways(engine().screen()) && TopPanel;
}

viewfit::Area PlayScript::BoardArea() const {
    const eng::Screen& screen = engine().screen();
    const eng::Rect safe = screen.safeArea();
    float top = safe.y, left = safe.x;
    if (const eng::GameObject* panel = TopPanel.get()) {
        // Upright, the panel stands across the top of the safe area; held sideways, as a column
        // down its left edge, so that the board has the whole height.
        const eng::Rect r = eng::ResolveUiRect(*panel, screen);
        if (eng::Sideways(screen))
            left = std::max(left, r.x + r.w);
        else
            top = std::max(top, r.y + r.h);
    }
    const float border = kBorder * std::min(safe.w, safe.h);
    return {left + border, top + border, safe.x + safe.w - border, safe.y + safe.h - border};
}

uint64_t PlayScript::layoutVersion() const {
    // Everything the board's outline is made from, the view, the screen and the top panel's
    // place: a handful of numbers to compare, no outline made.
    const MakeCube* board = CubeManager ? CubeManager->getComponent<MakeCube>() : nullptr;
    LayoutInputs now{.board = board,
                     .maxX = Shared().MakeCube.DefMaxX,
                     .maxY = Shared().MakeCube.DefMaxY,
                     .view = BoardView,
                     .screen = engine().screen()};
    if (board)
        now.steps = {board->MasterStepX, board->MasterStepY, board->MasterStepZ,
                     board->ScreenOffsetY};
    if (const eng::GameObject* panel = TopPanel.get())
        now.topPanel = eng::ResolveUiRect(*panel, now.screen);
    if (!(now == LaidOutFrom)) {
        LaidOutFrom = now;
        ++LayoutVersion;
    }
    return LayoutVersion;
}

void PlayScript::FitCameraToBoard() {
    const eng::Screen& screen = engine().screen();
    if (screen == ViewScreen) return;
    const std::vector<eng::Vec3> outline = BoardOutline();
    if (outline.empty()) return;
    ViewScreen = screen;
    const viewfit::Area area = BoardArea();
    const viewfit::Pose old = BoardView;
    // With the panel beside it, the board is seen as large as the whole height allows, larger
    // than the set-up's view shows it.
    BoardViewFitted =
        topPanelBeside() || !viewfit::Shows(outline, SetupView, screen.width, screen.height, area);
    BoardView =
        BoardViewFitted ? FittedView(outline, SetupView, _fDistance, screen, area) : SetupView;
    for (size_t i = 0; i < 4; ++i)
        CamDefPos[i + 1] = Shared().MakeCube.FrameDefPos[i] + BoardView.offset;
    // Wherever the camera is, resting or on its way, it keeps its place relative to the boards.
    const eng::Vec3 shift = BoardView.offset - old.offset;
    NewCamPos += shift;
    FlightPos += shift;
    if (eng::Camera* cam = mainCamera()) cam->fieldOfView = BoardView.fieldOfView;
    if (eng::GameObject* o = mainCameraObject()) {
        o->setPosition(o->position() + shift);
        o->setEulerAngles({BoardView.pitch, 0, 0});
    }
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
            // With reduced motion the flight is a cut where it would start; the move still
            // takes its second.
            if (cam && settings::ReducedMotion(engine())) cam->setPosition(NewCamPos);
            break;
        case 4:
            if (cam && !settings::ReducedMotion(engine()))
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
            if (cam) FlightPos = cam->position();
            break;
        case 3: {
            int view = hard ? kTourHard[RunCamStep] : kTourEasy[RunCamStep];
            eng::Vec3 target = CamDefPos[static_cast<size_t>(view)];
            bool arrived = true;
            if (cam && settings::ReducedMotion(engine())) {
                // A cut to the leg's view; the leg lasts as long as its flight would, which is
                // flown out of sight.
                FlightPos = eng::MoveTowards(FlightPos, target, kTourSpeed[RunCamStep] * dtime);
                arrived = SamePoint(FlightPos, target);
                cam->setPosition(target);
            } else if (cam) {
                cam->setPosition(
                    eng::MoveTowards(cam->position(), target, kTourSpeed[RunCamStep] * dtime));
                arrived = SamePoint(cam->position(), target);
                FlightPos = cam->position();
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
