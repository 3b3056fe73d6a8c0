#include "platform/Components.h"

#include <algorithm>

#include "platform/Engine.h"

namespace eng {

float UiScale(float screenW, float screenH) {
    return std::min(screenW / kUiReferenceWidth, screenH / kUiReferenceHeight);
}

Rect ResolveUiRect(const GameObject& obj, float screenW, float screenH) {
    Rect parent{0, 0, screenW, screenH};
    for (const GameObject* p = obj.parent(); p; p = p->parent())
        if (p->getComponent<UiRect>()) {
            parent = ResolveUiRect(*p, screenW, screenH);
            break;
        }
    const UiRect* r = obj.getComponent<UiRect>();
    if (!r) return parent;
    float s = UiScale(screenW, screenH);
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
