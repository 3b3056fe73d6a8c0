// Pointer, key and gamepad input. A backend queues what happened; the engine takes one snapshot
// at the start of each frame, and every behaviour reads the same snapshot during that frame.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace eng {

enum class Key { Escape, PageUp, PageDown, Space, Enter, Up, Down, Left, Right, H, R, M, P, Count };

// The buttons of a gamepad in the standard layout: A the lower face button, B the right one, the
// d-pad's four directions and Start.
enum class PadButton { A, B, Start, Up, Down, Left, Right, Count };

// A direction asked for with the arrow keys, the d-pad or the left stick.
enum class Dir { None, Up, Down, Left, Right };

class Input {
  public:
    // How far the left stick must lean to count as a direction, and how far back it must come
    // before it counts again.
    static constexpr float kStickOn = 0.5f;
    static constexpr float kStickOff = 0.3f;
    // A direction held on the pad repeats after this long, then at this interval (the keyboard's
    // keys repeat by the system's own setting).
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;

    // ---- What a behaviour reads ----
    bool pointerDown() const { return pointerDown_; }  // primary button or touch went down
    // The press was released in this frame (a tap shorter than a frame goes down and up in one).
    bool pointerUp() const { return pointerUp_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPos_; }  // pixels, top-left origin
    Vec2 pressPosition() const { return pressPos_; }      // where the last press went down
    bool keyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }
    bool padDown(PadButton b) const { return padDown_[static_cast<int>(b)]; }
    bool padHeld(PadButton b) const { return padHeld_[static_cast<int>(b)]; }
    Vec2 padStick() const { return stick_; }  // left stick, -1 to 1, y down
    // The direction asked for in this frame: an arrow key (repeating as the system repeats it),
    // the d-pad or the left stick (repeating while held). None when no direction was asked for.
    Dir move() const { return move_; }
    // The window or the page lost the player's attention (focus, visibility) since the last
    // frame.
    bool focusLost() const { return focusLost_; }

    // Takes this frame's press and release away from everyone after the caller (a modal
    // overlay).
    void consumePointer() { pointerDown_ = pointerUp_ = false; }
    void consumeKey(Key k) { keysDown_[static_cast<int>(k)] = false; }
    void consumePad(PadButton b) { padDown_[static_cast<int>(b)] = false; }
    void consumeMove() { move_ = Dir::None; }

    // ---- What a backend reports, at any time between frames ----
    void queuePointerDown(Vec2 screenPos);
    void queuePointerUp(Vec2 screenPos);
    void queuePointerMove(Vec2 screenPos);
    void queueKeyDown(Key k);
    void queuePadButton(PadButton b, bool down);
    void queuePadStick(Vec2 axes);
    void queueFocusLost();
    // A backend that polls the pad reports it as it is now; what changed becomes events.
    struct PadState {
        bool buttons[static_cast<int>(PadButton::Count)] = {};
        Vec2 stick{};
    };
    void reportPad(const PadState& now);

    // Engine: start of a frame, `dt` seconds after the last one. At most one press of each
    // input is taken per frame; a second press waits for the following frames, so scripted or
    // fast presses are never lost or merged.
    void beginFrame(float dt);

  private:
    struct Event {
        enum Kind { Down, Up, Move, KeyDown, PadDown, PadUp, Stick, FocusLost } kind;
        Vec2 pos;
        int code;  // the key or pad button
    };
    bool takes(const Event& e) const;
    void apply(const Event& e);
    void updateMove(float dt);
    Dir heldPadDirection() const;

    std::vector<Event> queue_;  // events not taken yet, oldest first
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    Vec2 pointerPos_{};
    Vec2 pressPos_{};
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool padDown_[static_cast<int>(PadButton::Count)] = {};
    bool padHeld_[static_cast<int>(PadButton::Count)] = {};
    Vec2 stick_{};
    Dir stickDir_ = Dir::None;      // the direction the stick leans in, with its hysteresis
    bool stickMoved_ = false;       // a place of the stick was taken this frame
    Dir stickNewLean_ = Dir::None;  // it came to lean in this new direction this frame
    Dir move_ = Dir::None;
    Dir repeatDir_ = Dir::None;  // the pad direction held, and the time to its next repeat
    float repeatLeft_ = 0;
    bool focusLost_ = false;
    PadState reported_{};
};

}  // namespace eng
