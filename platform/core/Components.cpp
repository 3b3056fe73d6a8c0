/*
 * Works out where UI objects lie on the screen, in pixels from the top left, and passes an
 * AudioSource's sounds to the engine's audio device. ResolveUiRect() starts from the safe area or
 * an ancestor's rectangle, applies anchors as shares of it, and adds offsets scaled by UiScale().
 */
#include "platform/Components.h"

#include <algorithm>

#include "platform/Engine.h"

namespace eng {

Rect Screen::safeArea() const {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = std::clamp(safe.left, 0.0f, w), top = std::clamp(safe.top, 0.0f, h);
    // Limited by left, so insets that overlap give an empty area and not a negative one: 1000 wide
    // with 600 off each side gives left 600, right 600, width 0.
    const float right = std::clamp(w - safe.right, left, w);
    const float bottom = std::clamp(h - safe.bottom, top, h);
    return {left, top, right - left, bottom - top};
}

bool Sideways(const Screen& screen) {
    return screen.width > screen.height;
}

float UiScale(const Screen& screen) {
    const Rect area = screen.safeArea();
    // The reference sizes change places when the screen is sideways. The smaller ratio is taken so
    // that the reference layout fits both ways.
    if (Sideways(screen)) return std::min(area.w / kUiReferenceHeight, area.h / kUiReferenceWidth);
    return std::min(area.w / kUiReferenceWidth, area.h / kUiReferenceHeight);
}

Rect ResolveUiRect(const GameObject& obj, const Screen& screen) {
    const UiRect* r = obj.getComponent<UiRect>();
    const Rect safe = screen.safeArea();
    Rect parent = safe;
    if (r && r->fillScreen) {
        parent = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    } else {
        // Ancestors without a UiRect are passed over. The nearest one with a UiRect is resolved
        // the same way, up to the top of the tree.
        for (const GameObject* p = obj.parent(); p; p = p->parent())
            if (p->getComponent<UiRect>()) {
                parent = ResolveUiRect(*p, screen);
                break;
            }
    }
    if (!r) return parent;
    if (r->aboveBanner) {
        // The banner's strip is taken from the bottom of the safe area: 2000 high from y 0 with a
        // banner of 150 leaves 1850. A parent that ends above that line keeps its height, and one
        // that starts below it gets height 0.
        const float free = safe.y + safe.h - std::min(screen.bannerHeight, safe.h);
        parent.h = std::max(std::min(parent.y + parent.h, free) - parent.y, 0.0f);
    }
    const bool turned = r->sideways && Sideways(screen);
    const Vec2 anchorMin = turned ? r->sideways->anchorMin : r->anchorMin;
    const Vec2 anchorMax = turned ? r->sideways->anchorMax : r->anchorMax;
    const Vec2 offsetMin = turned ? r->sideways->offsetMin : r->offsetMin;
    const Vec2 offsetMax = turned ? r->sideways->offsetMax : r->offsetMax;
    const float s = UiScale(screen);
    // With a parent at x 100, 800 wide, both anchors at 0.5, offsets of -50 and 50 and a scale of
    // 2, the edges fall at 400 and 600.
    const float x0 = parent.x + anchorMin.x * parent.w + offsetMin.x * s;
    const float y0 = parent.y + anchorMin.y * parent.h + offsetMin.y * s;
    const float x1 = parent.x + anchorMax.x * parent.w + offsetMax.x * s;
    const float y1 = parent.y + anchorMax.y * parent.h + offsetMax.y * s;
    return {x0, y0, x1 - x0, y1 - y0};
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) return;
    gameObject().engine().audio().playOneShot(*clip, volume * volumeScale);
}

}  // namespace eng
