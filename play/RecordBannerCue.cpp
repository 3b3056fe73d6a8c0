#include "play/RecordBannerCue.h"

#include <algorithm>
#include <cmath>

#include "effects/TextProc.h"
#include "play/PlayScript.h"

namespace {

constexpr int kFinalPanelOpen = 12002;  // the flow's step once the final panel is shown

// The world point `distance` in front of the camera (along its view) under a screen point.
eng::Vec3 PointAt(const eng::Engine& e, const eng::Camera& cam, eng::Vec2 screen, float distance) {
    const eng::Ray ray = e.screenPointToRay(cam, screen);
    const eng::Vec3 forward = cam.gameObject().rotation().rotate({0, 0, 1});
    return ray.origin + ray.direction * (distance / eng::Dot(ray.direction, forward));
}

}  // namespace

void RecordBannerCue::Start() {
    play_.find(engine());
}

void RecordBannerCue::Update() {
    const PlayScript* play = play_.get();
    if (shown_ || !play || !play->newBestTime() || play->runStep() < kFinalPanelOpen) return;
    shown_ = true;
    Show();
}

void RecordBannerCue::Show() {
    TextProc* text = gameObject().getComponent<TextProc>();
    const eng::Camera* cam = engine().mainCamera();
    const eng::GameObject* box = frame.get();
    if (!text || !cam || !box) return;
    const eng::Screen& screen = engine().screen();
    const eng::Rect safe = screen.safeArea();
    const eng::Rect f = eng::ResolveUiRect(*box, screen);
    // Below the frame, above it, or right of it (a screen held sideways has room only there),
    // wherever the banner of 4 : 1 can be largest; never down in the ad banner's strip.
    const float floor = safe.y + safe.h - std::min(screen.bannerHeight, safe.h);
    const float below = floor - (f.y + f.h), above = f.y - safe.y;
    const float right = safe.x + safe.w - (f.x + f.w);
    const float gap = 0.02f * f.h, most = 0.75f * f.w / 4;
    const float under = std::min(most, 0.8f * below - gap);
    const float over = std::min(most, 0.8f * above - gap);
    const float beside = std::min(most, (0.8f * right - gap) / 4);
    const float height = std::max({under, over, beside});
    if (height <= 0) return;
    float cx = f.x + f.w / 2, restY = f.y + f.h + gap + height / 2;
    if (height == over && height != under) {
        restY = f.y - gap - height / 2;
    } else if (height == beside && height != under) {
        cx = f.x + f.w + gap + 2 * height;
        restY = f.y + f.h / 2;
    }
    // It starts one banner and a gap higher: behind the frame's foot, or higher up the screen.
    const float startY = restY - height - gap;
    const eng::Vec3 rest = PointAt(engine(), *cam, {cx, restY}, distance);
    const eng::Vec3 start = PointAt(engine(), *cam, {cx, startY}, distance);
    // TextProc slides it straight up and down, so the start stands right above the rest; it
    // arrives in 0.8 s and leaves at the same speed.
    const float rise = std::max(start.y - rest.y, 0.01f);
    text->NewRecordObjEndPosition = rest;
    text->NewRecordObjStartPosition = {rest.x, rest.y + rise, rest.z};
    text->NewRecordObjSpeed = {0, -rise / 0.8f};
    text->CreateNewRecord("");
    eng::GameObject* banner = text->newRecordBanner();
    eng::GameObject* picture = banner ? banner->find("Picture") : nullptr;
    if (!picture) return;
    const float perUnit = Distance(PointAt(engine(), *cam, {0, restY}, distance),
                                   PointAt(engine(), *cam, {1, restY}, distance));
    picture->setRotation(cam->gameObject().rotation());
    picture->setLocalScale({4 * height * perUnit, height * perUnit, 1});
}
