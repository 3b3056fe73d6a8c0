#include "effects/ViewAnchor.h"

#include <algorithm>

eng::Vec2 ViewAnchor::ScreenPoint() const {
    const eng::Screen& screen = engine().screen();
    const eng::Rect safe = screen.safeArea();
    const float s = eng::UiScale(screen);
    const bool turned = sideways && eng::Sideways(screen);
    const eng::Vec2 a = turned ? sideways->anchor : anchor;
    const eng::Vec2 o = turned ? sideways->offset : offset;
    return {safe.x + a.x * safe.w + o.x * s, safe.y + a.y * safe.h + o.y * s};
}

float ViewAnchor::UnitPixels() const {
    if (sideways && sideways->unitPixels > 0 && eng::Sideways(engine().screen()))
        return sideways->unitPixels;
    return unitPixels;
}

void ViewAnchor::Layout() {
    const eng::Camera* cam = engine().mainCamera();
    if (!cam || distance <= 0) return;
    const eng::Screen& screen = engine().screen();
    // Laid out again only when something it follows changed: its object keeps its place, and
    // nothing of it is drawn anew, while the camera rests.
    const eng::GameObject& eye = cam->gameObject();
    const Seen now{.eye = eye.position(),
                   .turn = eye.rotation(),
                   .fieldOfView = cam->fieldOfView,
                   .screen = screen,
                   .point = ScreenPoint(),
                   .unitPixels = UnitPixels(),
                   .distance = distance,
                   .cover = cover,
                   .coverAspect = coverAspect};
    if (laidOut_ && now == seen_) return;
    laidOut_ = true;
    seen_ = now;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Screen pixels per world unit at the anchor's distance.
    const float perUnit = eng::PixelsPerUnit(cam->fieldOfView, h, distance);
    eng::Vec3 local{0, 0, distance}, scale{1, 1, 1};
    if (cover) {
        // A hair larger than the screen, so no edge pixel is left uncovered.
        float sx = w / perUnit * 1.02f, sy = h / perUnit * 1.02f;
        if (coverAspect > 0) {
            sx = std::max(sx, sy * coverAspect);
            sy = sx / coverAspect;
        }
        scale = {sx, sy, 1};
    } else {
        const eng::Vec2 p = now.point;
        local = {(p.x - w * 0.5f) / perUnit, (h * 0.5f - p.y) / perUnit, distance};
        const float k = now.unitPixels * eng::UiScale(screen) / perUnit;
        scale = {k, k, k};
    }
    const eng::Quat turn = now.turn;
    eng::GameObject& obj = gameObject();
    obj.setPosition(now.eye + turn.rotate(local));
    obj.setRotation(turn);
    obj.setLocalScale(scale);
}
