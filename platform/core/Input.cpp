#include "platform/Input.h"

namespace eng {

void Input::queuePointerDown(Vec2 p) {
    queue_.push_back({Event::Down, p, Key::Count});
}
void Input::queuePointerUp(Vec2 p) {
    queue_.push_back({Event::Up, p, Key::Count});
}
void Input::queuePointerMove(Vec2 p) {
    queue_.push_back({Event::Move, p, Key::Count});
}
void Input::queueKeyDown(Key k) {
    queue_.push_back({Event::KeyDown, {}, k});
}

void Input::beginFrame() {
    pointerDown_ = false;
    for (auto& k : keysDown_)
        k = false;
    // Take events up to and including the first press; later ones stay for the next frames.
    while (!queue_.empty()) {
        Event e = queue_.front();
        if (e.kind == Event::Down && pointerDown_) break;
        queue_.pop_front();
        switch (e.kind) {
            case Event::Down:
                pointerDown_ = true;
                pointerHeld_ = true;
                pointerPos_ = e.pos;
                break;
            case Event::Up:
                pointerHeld_ = false;
                pointerPos_ = e.pos;
                break;
            case Event::Move:
                pointerPos_ = e.pos;
                break;
            case Event::KeyDown:
                keysDown_[static_cast<int>(e.key)] = true;
                break;
        }
        if (pointerDown_ && e.kind == Event::Down) {
            // A release queued right behind this press belongs to it; keep it for next frame so
            // the press is seen as held during this one.
            break;
        }
    }
}

}  // namespace eng
