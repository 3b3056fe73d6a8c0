// Pointer and key input. A backend queues what happened; the engine takes one snapshot at the
// start of each frame, and every behaviour reads the same snapshot during that frame.
#pragma once

#include <deque>

#include "platform/Math.h"

namespace eng {

enum class Key { Escape, PageUp, PageDown, Space, Enter, Count };

class Input {
  public:
    // What a behaviour reads.
    bool pointerDown() const { return pointerDown_; }  // primary button or touch went down
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPos_; }  // pixels, top-left origin
    bool keyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }

    // Takes this frame's press away from everyone after the caller (a modal overlay).
    void consumePointer() { pointerDown_ = false; }

    // What a backend reports, at any time between frames.
    void queuePointerDown(Vec2 screenPos);
    void queuePointerUp(Vec2 screenPos);
    void queuePointerMove(Vec2 screenPos);
    void queueKeyDown(Key k);

    // Engine: start of a frame. At most one press per frame is taken; further presses wait for
    // the following frames, so scripted or fast taps are never lost or merged.
    void beginFrame();

  private:
    struct Event {
        enum Kind { Down, Up, Move, KeyDown } kind;
        Vec2 pos;
        Key key;
    };
    std::deque<Event> queue_;
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    Vec2 pointerPos_{};
    bool keysDown_[static_cast<int>(Key::Count)] = {};
};

}  // namespace eng
