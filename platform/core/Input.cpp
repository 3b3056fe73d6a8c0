#include "platform/Input.h"

#include <cmath>
#include <cstddef>

namespace eng {

namespace {

Dir ArrowOf(Key k) {
    switch (k) {
        case Key::Up:
            return Dir::Up;
        case Key::Down:
            return Dir::Down;
        case Key::Left:
            return Dir::Left;
        case Key::Right:
            return Dir::Right;
        default:
            return Dir::None;
    }
}

constexpr PadButton kDpad[] = {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};
constexpr Dir kDpadDir[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};

// The direction a stick at `s` leans in, given the one it leaned in before: it must pass kStickOn
// to start leaning and come back inside kStickOff to stop; the larger axis decides.
Dir StickDirection(Vec2 s, Dir before) {
    const float ax = std::fabs(s.x), ay = std::fabs(s.y);
    const float lean = ax > ay ? ax : ay;
    if (lean < Input::kStickOff) return Dir::None;
    if (lean < Input::kStickOn && before != Dir::None) return before;
    if (lean < Input::kStickOn) return Dir::None;
    if (ax > ay) return s.x > 0 ? Dir::Right : Dir::Left;
    return s.y > 0 ? Dir::Down : Dir::Up;
}

}  // namespace

void Input::queuePointerDown(Vec2 p) {
    queue_.push_back({Event::Down, p, 0});
}
void Input::queuePointerUp(Vec2 p) {
    queue_.push_back({Event::Up, p, 0});
}
void Input::queuePointerMove(Vec2 p) {
    queue_.push_back({Event::Move, p, 0});
}
void Input::queueKeyDown(Key k) {
    queue_.push_back({Event::KeyDown, {}, static_cast<int>(k)});
}
void Input::queuePadButton(PadButton b, bool down) {
    queue_.push_back({down ? Event::PadDown : Event::PadUp, {}, static_cast<int>(b)});
}
void Input::queuePadStick(Vec2 axes) {
    queue_.push_back({Event::Stick, axes, 0});
}
void Input::queueFocusLost() {
    queue_.push_back({Event::FocusLost, {}, 0});
}

void Input::reportPad(const PadState& now) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (now.buttons[i] != reported_.buttons[i])
            queuePadButton(static_cast<PadButton>(i), now.buttons[i]);
    if (now.stick.x != reported_.stick.x || now.stick.y != reported_.stick.y) {
        // A poll between two frames replaces the stick's place it reported before.
        if (!queue_.empty() && queue_.back().kind == Event::Stick)
            queue_.back().pos = now.stick;
        else
            queuePadStick(now.stick);
    }
    reported_ = now;
}

bool Input::takes(const Event& e) const {
    // A second press of the same input, or a second place of the stick, waits for the next frame.
    switch (e.kind) {
        case Event::Down:
            return !pointerDown_;
        case Event::KeyDown:
            return !keysDown_[e.code];
        case Event::PadDown:
            return !padDown_[e.code];
        case Event::Stick:
            return !stickMoved_;
        default:
            return true;
    }
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case Event::Down:
            pointerDown_ = true;
            pointerHeld_ = true;
            pointerPos_ = pressPos_ = e.pos;
            break;
        case Event::Up:
            // A release without a press (one that began before the program saw it) is no tap.
            if (pointerHeld_) pointerUp_ = true;
            pointerHeld_ = false;
            pointerPos_ = e.pos;
            break;
        case Event::Move:
            pointerPos_ = e.pos;
            break;
        case Event::KeyDown: {
            keysDown_[e.code] = true;
            const Dir d = ArrowOf(static_cast<Key>(e.code));
            if (d != Dir::None && move_ == Dir::None) move_ = d;
            break;
        }
        case Event::PadDown:
            padDown_[e.code] = true;
            padHeld_[e.code] = true;
            break;
        case Event::PadUp:
            padHeld_[e.code] = false;
            break;
        case Event::Stick: {
            stick_ = e.pos;
            stickMoved_ = true;
            const Dir d = StickDirection(stick_, stickDir_);
            if (d != stickDir_ && d != Dir::None) stickNewLean_ = d;
            stickDir_ = d;
            break;
        }
        case Event::FocusLost:
            focusLost_ = true;
            break;
    }
}

Dir Input::heldPadDirection() const {
    for (int i = 0; i < 4; ++i)
        if (padHeld_[static_cast<int>(kDpad[i])]) return kDpadDir[i];
    return stickDir_;
}

void Input::updateMove(float dt) {
    // A direction that went down in this frame: an arrow key first, then the d-pad, then the
    // stick coming to lean a new way.
    Dir pressed = Dir::None;
    for (int i = 0; i < 4 && pressed == Dir::None; ++i)
        if (padDown_[static_cast<int>(kDpad[i])]) pressed = kDpadDir[i];
    if (pressed == Dir::None) pressed = stickNewLean_;
    const Dir held = heldPadDirection();
    Dir repeated = Dir::None;
    if (pressed != Dir::None) {
        repeatDir_ = pressed;
        repeatLeft_ = kRepeatDelay;
    } else if (held != Dir::None && held == repeatDir_) {
        repeatLeft_ -= dt;
        if (repeatLeft_ <= 0) {
            repeated = held;
            repeatLeft_ = kRepeatInterval;
        }
    } else {
        repeatDir_ = held;
        repeatLeft_ = kRepeatDelay;
    }
    if (move_ == Dir::None) move_ = pressed != Dir::None ? pressed : repeated;
}

void Input::beginFrame(float dt) {
    pointerDown_ = pointerUp_ = false;
    for (auto& k : keysDown_)
        k = false;
    for (auto& b : padDown_)
        b = false;
    stickMoved_ = false;
    stickNewLean_ = Dir::None;
    move_ = Dir::None;
    focusLost_ = false;
    // Take events in order until one that has to wait for the next frame.
    size_t taken = 0;
    while (taken < queue_.size() && takes(queue_[taken]))
        apply(queue_[taken++]);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
    updateMove(dt);
}

}  // namespace eng
