#include "platform/Components.h"

#include <algorithm>

#include "platform/Engine.h"

namespace eng {

Rect Screen::safeArea() const {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = std::clamp(safe.left, 0.0f, w), top = std::clamp(safe.top, 0.0f, h);
    const float right = std::clamp(w - safe.right, left, w);
    const float bottom = std::clamp(h - safe.bottom, top, h);
    return {left, top, right - left, bottom - top};
}

float UiScale(const Screen& screen) {
    const Rect area = screen.safeArea();
    return std::min(area.w / kUiReferenceWidth, area.h / kUiReferenceHeight);
}

Rect ResolveUiRect(const GameObject& obj, const Screen& screen) {
    const UiRect* r = obj.getComponent<UiRect>();
    Rect parent = screen.safeArea();
    if (r && r->fillScreen) {
        parent = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    } else {
        for (const GameObject* p = obj.parent(); p; p = p->parent())
            if (p->getComponent<UiRect>()) {
                parent = ResolveUiRect(*p, screen);
                break;
            }
    }
    if (!r) return parent;
    float s = UiScale(screen);
    float x0 = parent.x + r->anchorMin.x * parent.w + r->offsetMin.x * s;
    float y0 = parent.y + r->anchorMin.y * parent.h + r->offsetMin.y * s;
    float x1 = parent.x + r->anchorMax.x * parent.w + r->offsetMax.x * s;
    float y1 = parent.y + r->anchorMax.y * parent.h + r->offsetMax.y * s;
    return {x0, y0, x1 - x0, y1 - y0};
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) return;
    gameObject().engine().audio().playOneShot(*clip, volume * volumeScale);
}

}  // namespace eng
