/*
 * Runs buttons by pointer and by keys or gamepad, and keeps a focus frame on the button the keys
 * are at. Each step() finds the topmost active focus group, lets the pointer act, then the keys,
 * then places the frame. The pointer path follows one pressed button from press to release; the
 * key path moves focus_ among the group's usable buttons and remembers the focus of panels it
 * leaves. navigating_ ties the two together: keys turn it on, a pointer press turns it off, and
 * the frame shows only while it is on.
 */
#include "platform/UiControls.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace eng {

namespace {

// The shade of a held button: its image at this share of its colour.
constexpr float kPressedShade = 0.78f;
constexpr Color kFrameDark{0.08f, 0.07f, 0.12f, 1};
constexpr Color kFrameLight{1, 1, 1, 1};

// An object counts as within itself, so a button may sit on the group object.
bool Within(const GameObject& o, const GameObject* ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

bool Usable(const GameObject& o) {
    if (o.markedForDestroy() || !o.activeInHierarchy()) return false;
    const auto* b = o.getComponent<UiButton>();
    return b && b->interactable;
}

Vec2 Centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

Vec2 Unit(Dir d) {
    // Screen y grows downwards, so up is negative.
    switch (d) {
        case Dir::Up:
            return {0, -1};
        case Dir::Down:
            return {0, 1};
        case Dir::Left:
            return {-1, 0};
        case Dir::Right:
            return {1, 0};
        default:
            return {0, 0};
    }
}

// A band of the focus frame along one edge of its parent, `inset` in from that edge.
void Band(Engine& e, GameObject* parent, int edge, float inset, Color color, float thickness) {
    GameObject* o = e.createObject("Band", parent);
    auto& r = o->addComponent<UiRect>();
    // With an inset of 2 and a thickness of 3, the top band covers 2 to 5 below the upper edge,
    // and the bottom band the same distances above the lower one.
    const float a = inset, b = inset + thickness;
    switch (edge) {
        case 0:  // top
            r.anchorMin = {0, 0}, r.anchorMax = {1, 0};
            r.offsetMin = {a, a}, r.offsetMax = {-a, b};
            break;
        case 1:  // bottom
            r.anchorMin = {0, 1}, r.anchorMax = {1, 1};
            r.offsetMin = {a, -b}, r.offsetMax = {-a, -a};
            break;
        case 2:  // left
            r.anchorMin = {0, 0}, r.anchorMax = {0, 1};
            // The side bands start at b, not a, so they fit between the top and bottom bands
            // without overlapping them at the corners.
            r.offsetMin = {a, b}, r.offsetMax = {b, -b};
            break;
        default:  // right
            r.anchorMin = {1, 0}, r.anchorMax = {1, 1};
            r.offsetMin = {-b, b}, r.offsetMax = {-a, -b};
            break;
    }
    auto& img = o->addComponent<UiImage>();
    img.color = color;
}

}  // namespace

// Of the active groups the one last in tree order wins; null when there is none.
GameObject* UiControls::focusGroup() const {
    GameObject* top = nullptr;
    for (GameObject* g : engine_.focusGroups_) {
        if (g->markedForDestroy() || !g->activeInHierarchy()) continue;
        if (!top || engine_.treeOrderBefore(*top, *g)) top = g;
    }
    return top;
}

// Where buttons overlap, the last in tree order is hit. A null within searches every panel.
UiButton* UiControls::buttonAt(Vec2 p, const GameObject* within) const {
    UiButton* hit = nullptr;
    for (GameObject* o : engine_.buttons_) {
        if (!Usable(*o) || (within && !Within(*o, within))) continue;
        if (!ResolveUiRect(*o, engine_.screen()).contains(p)) continue;
        if (!hit || engine_.treeOrderBefore(hit->gameObject(), *o))
            hit = o->getComponent<UiButton>();
    }
    return hit;
}

void UiControls::press(UiButton& b) {
    GameObject* target = b.target ? b.target.get() : &b.gameObject();
    engine_.sendMessage(target, b.operation, b.argument);
}

// Finds the image through pressed_, so it must be called before pressed_ is changed. shaded_ turns
// true only when an image was really darkened, which means unshaded_ holds its true colour
// whenever there is one to restore. A red of 0.5 becomes 0.39, and alpha is kept.
void UiControls::shade(bool on) {
    if (on == shaded_) return;
    GameObject* o = pressed_.get();
    auto* img = o ? o->getComponent<UiImage>() : nullptr;
    if (on && img) {
        unshaded_ = img->color;
        img->color = {unshaded_.r * kPressedShade, unshaded_.g * kPressedShade,
                      unshaded_.b * kPressedShade, unshaded_.a};
        img->changed();
        shaded_ = true;
    } else if (!on) {
        if (img) {
            img->color = unshaded_;
            img->changed();
        }
        shaded_ = false;
    }
}

void UiControls::pointer(const GameObject* group) {
    Input& in = engine_.input();
    const auto* g = group ? group->getComponent<UiFocusGroup>() : nullptr;
    // Only a modal group confines the pointer; otherwise buttons outside the group can be pressed
    // too.
    const GameObject* within = g && g->modal ? group : nullptr;
    if (in.pointerDown()) {
        // Restores the previous button's colour while pressed_ still refers to it.
        shade(false);
        UiButton* b = buttonAt(in.pressPosition(), within);
        pressed_ = b ? &b->gameObject() : nullptr;
    }
    if (!pressed_) return;
    // The button is looked up anew each step, so a release counts only over the button where the
    // press began, and sliding off and back on shades it again.
    UiButton* under = buttonAt(in.pointerPosition(), within);
    const bool over = under && &under->gameObject() == pressed_.get();
    if (in.pointerUp()) {
        shade(false);
        GameObject* was = pressed_.get();
        // Cleared before the message goes out, so the press is already over when press() runs.
        pressed_ = nullptr;
        if (over) press(*was->getComponent<UiButton>());
        return;
    }
    shade(over && in.pointerHeld());
    // A press that ended without a pointerUp is dropped without firing.
    if (!in.pointerHeld()) pressed_ = nullptr;
}

// Tree order matters here: neighbour() steps through this list by index and enter() takes its
// front as the first button.
void UiControls::collectButtons(const GameObject* group) {
    buttons_.clear();
    for (GameObject* o : engine_.buttons_)
        if (Usable(*o) && Within(*o, group)) buttons_.push_back(o);
    std::sort(buttons_.begin(), buttons_.end(),
              [this](GameObject* a, GameObject* b) { return engine_.treeOrderBefore(*a, *b); });
}

GameObject* UiControls::neighbour(GameObject* from, Dir d) const {
    // The nearest button that way, a sideways step counting twice a step forward; with none
    // that way, the next button in the panel's order (the previous one going up or left).
    const Vec2 c = Centre(ResolveUiRect(*from, engine_.screen()));
    const Vec2 u = Unit(d);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* o : buttons_) {
        if (o == from) continue;
        const Vec2 p = Centre(ResolveUiRect(*o, engine_.screen()));
        const float dx = p.x - c.x, dy = p.y - c.y;
        const float along = dx * u.x + dy * u.y;
        // Buttons level with this one or behind it do not count as that way.
        if (along < 1) continue;
        // Going right, a button 100 across and 30 down scores 100 + 2 * 30 = 160, and loses to one
        // 150 straight across.
        const float score = along + 2 * std::fabs(dx * u.y - dy * u.x);
        if (!best || score < bestScore) best = o, bestScore = score;
    }
    if (best) return best;
    auto it = std::find(buttons_.begin(), buttons_.end(), from);
    // A lone button, or one not in the list, keeps the focus.
    if (it == buttons_.end() || buttons_.size() < 2) return from;
    const size_t i = static_cast<size_t>(it - buttons_.begin()), n = buttons_.size();
    const bool forward = d == Dir::Down || d == Dir::Right;
    // Wraps at both ends: with three buttons, going up from index 0 gives (0 + 3 - 1) % 3 = 2.
    // Adding n first keeps the unsigned index from going below zero.
    return buttons_[forward ? (i + 1) % n : (i + n - 1) % n];
}

void UiControls::keys(GameObject* group) {
    Input& in = engine_.input();
    const Dir move = in.move();
    const bool confirm =
        in.keyDown(Key::Enter) || in.keyDown(Key::Space) || in.padDown(PadButton::A);
    const bool back = in.keyDown(Key::Escape) || in.padDown(PadButton::B);
    // Returns before consuming anything, so the input stays available to other readers.
    if (!group || (move == Dir::None && !confirm && !back)) return;
    collectButtons(group);
    if (!buttons_.empty()) {
        // The focus is chosen again when the panel changed, or when the focused button is gone or
        // no longer usable.
        if (focusPanel_.get() != group || !focus_ ||
            std::find(buttons_.begin(), buttons_.end(), focus_.get()) == buttons_.end())
            enter(group);
        // The first key shows where the focus is; the next ones move it.
        if (move != Dir::None && navigating_) focus_ = neighbour(focus_.get(), move);
        navigating_ = true;
        in.consumeMove();
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Space})
            in.consumeKey(k);
        for (PadButton b :
             {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right, PadButton::A})
            in.consumePad(b);
        // Unlike a move, confirm works on the very first key. It comes after the move, so with
        // both in one step the newly focused button is pressed.
        if (confirm) press(*focus_->getComponent<UiButton>());
    }
    const auto* g = group->getComponent<UiFocusGroup>();
    // Without a back operation, Escape and B are left unconsumed.
    if (back && g && !g->backOperation.empty()) {
        navigating_ = true;
        in.consumeKey(Key::Escape);
        in.consumePad(PadButton::B);
        GameObject* target = g->backTarget ? g->backTarget.get() : group;
        engine_.sendMessage(target, g->backOperation, g->backArgument);
    }
}

// buttons_ must not be empty, since its front is the fallback.
void UiControls::enter(GameObject* group) {
    // The panel left keeps where its focus was, for when it is on top again; the panel entered
    // takes its own back, or its first button. buttons_ holds the panel's buttons.
    GameObject* back = nullptr;
    for (const Remembered& r : remembered_)
        if (r.panel.get() == group) back = r.button.get();
    // Drops dead entries and those of both panels involved, so the push below cannot leave two
    // entries for one panel. The entry for group was read above, before it goes.
    std::erase_if(remembered_, [&](const Remembered& r) {
        return !r.panel || !r.button || r.panel.get() == focusPanel_.get() ||
               r.panel.get() == group;
    });
    if (focusPanel_ && focus_) remembered_.push_back({focusPanel_, focus_});
    const bool usable = back && std::find(buttons_.begin(), buttons_.end(), back) != buttons_.end();
    focus_ = usable ? back : buttons_.front();
    focusPanel_ = group;
}

// Ignored unless the button is usable and inside the topmost group. navigating_ is left alone, so
// the frame appears only if keys are already in use.
void UiControls::focus(GameObject* button) {
    GameObject* group = focusGroup();
    if (!button || !group || !Within(*button, group) || !Usable(*button)) return;
    focus_ = button;
    focusPanel_ = group;
    placeFrame(group);
}

void UiControls::step() {
    Input& in = engine_.input();
    // A press in progress counts as an event, so that shading follows the pointer in steps with
    // neither a press nor a release.
    const bool pointerEvent = in.pointerDown() || in.pointerUp() || pressed_;
    const bool keyEvent = in.move() != Dir::None || in.keyDown(Key::Enter) ||
                          in.keyDown(Key::Space) || in.keyDown(Key::Escape) ||
                          in.padDown(PadButton::A) || in.padDown(PadButton::B);
    // The panel in focus is looked for only when something asks for it: a still frame with no
    // focus frame shown costs nothing.
    if (!pointerEvent && !keyEvent && !navigating_ && !(frame_ && frame_->activeSelf())) return;
    GameObject* group = focusGroup();
    if (pointerEvent) pointer(group);
    // Done before keys(), which may turn it on again in the same step.
    if (in.pointerDown()) navigating_ = false;
    keys(group);
    if (navigating_ && group && focusPanel_.get() != group) {
        // Another panel came on top while the keys were in use: the focus goes to it at once.
        collectButtons(group);
        if (!buttons_.empty()) enter(group);
    }
    // Also needed when not navigating, as this is what hides the frame.
    placeFrame(group);
}

GameObject* UiControls::makeFrame() {
    GameObject* f = engine_.createObject("FocusFrame");
    auto& r = f->addComponent<UiRect>();
    // Negative minimum and positive maximum offsets push the frame out beyond the button's edges.
    r.offsetMin = {-kFrameOutset, -kFrameOutset};
    r.offsetMax = {kFrameOutset, kFrameOutset};
    // A light band outside a dark one: one of the two stands out on any backdrop.
    for (int edge = 0; edge < 4; ++edge) {
        Band(engine_, f, edge, 0, kFrameLight, kFrameLightBand);
        Band(engine_, f, edge, kFrameLightBand, kFrameDark, kFrameDarkBand);
    }
    return f;
}

void UiControls::placeFrame(const GameObject* group) {
    GameObject* button = focus_.get();
    const bool show =
        navigating_ && button && group && focusPanel_.get() == group && button->activeInHierarchy();
    if (!show) {
        if (frame_ && frame_->activeSelf()) frame_->setActive(false);
        return;
    }
    // Built when first shown, and again if frame_ has become empty.
    if (!frame_) frame_ = makeFrame();
    GameObject* f = frame_.get();
    // The world place is not kept: the frame's local values stay as they are, so it takes its
    // place from the new button.
    if (f->parent() != button) f->setParent(button, false);
    if (!f->activeSelf()) f->setActive(true);
}

}  // namespace eng
