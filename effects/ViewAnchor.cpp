#include "effects/ViewAnchor.h"

#include <algorithm>
#include <cmath>

void ViewAnchor::Start() {
    eng::Camera* cam = engine().mainCamera();
    if (!cam) return;
    gameObject().setParent(&cam->gameObject(), false);
    gameObject().setLocalRotation(eng::Quat::Identity());
    Layout();
}

eng::Vec2 ViewAnchor::ScreenPoint() const {
    const eng::Screen& screen = engine().screen();
    const eng::Rect safe = screen.safeArea();
    const float s = eng::UiScale(screen);
    return {safe.x + anchor.x * safe.w + offset.x * s, safe.y + anchor.y * safe.h + offset.y * s};
}

void ViewAnchor::Layout() {
    eng::GameObject* parent = gameObject().parent();
    const eng::Camera* cam = parent ? parent->getComponent<eng::Camera>() : nullptr;
    if (!cam || distance <= 0) return;
    const eng::Screen& screen = engine().screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Screen pixels per world unit at the anchor's distance.
    const float perUnit = h * 0.5f / std::tan(cam->fieldOfView * eng::kDeg2Rad * 0.5f) / distance;
    eng::GameObject& obj = gameObject();
    if (cover) {
        // A hair larger than the screen, so no edge pixel is left uncovered.
        float sx = w / perUnit * 1.02f, sy = h / perUnit * 1.02f;
        if (coverAspect > 0) {
            sx = std::max(sx, sy * coverAspect);
            sy = sx / coverAspect;
        }
        obj.setLocalPosition({0, 0, distance});
        obj.setLocalScale({sx, sy, 1});
        return;
    }
    const eng::Vec2 p = ScreenPoint();
    obj.setLocalPosition({(p.x - w * 0.5f) / perUnit, (h * 0.5f - p.y) / perUnit, distance});
    const float k = unitPixels * eng::UiScale(screen) / perUnit;
    obj.setLocalScale({k, k, k});
}
