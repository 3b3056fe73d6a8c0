// The engine's handling of UI buttons, once a frame between the frame steps and the GUI passes:
//
// - Pointer: a button acts when a press that went down on it is released on it; a press that
//   slides off first does nothing. While held on its button, the button's image is shaded.
//   Of overlapping buttons the topmost (the last drawn, in tree order) takes the press, and a
//   modal panel (UiFocusGroup) keeps presses from every button outside it.
// - Keys and pad: on the panel in focus (the topmost active UiFocusGroup) the arrow keys, the
//   d-pad and the left stick move the focus between the panel's buttons, Enter, Space and the
//   pad's A press the button in focus, Escape and the pad's B send the panel's back operation.
//   A frame drawn around the button in focus shows where the focus is; it appears with the first
//   key or pad press and goes with the next press of the pointer. The inputs the panel used are
//   taken from the frame's snapshot, so no behaviour acts on them again. Without a panel in
//   focus every key is left to the behaviours.
#pragma once

#include <vector>

#include "platform/Components.h"
#include "platform/Input.h"
#include "platform/Object.h"

namespace eng {

class Engine;

class UiControls {
  public:
    explicit UiControls(Engine& engine) : engine_(engine) {}
    UiControls(const UiControls&) = delete;
    UiControls& operator=(const UiControls&) = delete;

    // Engine: once a frame, after the frame steps.
    void step();

    // The panel in focus, or nullptr.
    GameObject* focusGroup() const;
    // The button in focus on the panel in focus (nullptr when the panel has none).
    GameObject* focused() const { return focus_.get(); }
    // Whether the focus frame is shown: keys or the pad were used since the pointer last went
    // down.
    bool focusShown() const { return navigating_; }
    // Puts the focus on a button of the panel in focus (a panel that opens with another button
    // than its first in focus).
    void focus(GameObject* button);
    // Shows the focus frame from the next frame on, as a key would: for a panel opened by a key,
    // or while the player is known to be playing with keys.
    void showFocus() { navigating_ = true; }
    // The button a press went down on, while it is held.
    GameObject* pressed() const { return pressed_.get(); }

    // The focus frame's light outer and dark inner band, and how far the frame stands out
    // around the button, in reference pixels.
    static constexpr float kFrameLightBand = 10;
    static constexpr float kFrameDarkBand = 14;
    static constexpr float kFrameOutset = 30;

  private:
    // The topmost button under a screen point, among those inside `within` when given.
    UiButton* buttonAt(Vec2 p, const GameObject* within) const;
    void press(UiButton& b);
    void pointer(const GameObject* group);
    void keys(GameObject* group);
    // The active buttons of `group`, in tree order, into buttons_.
    void collectButtons(const GameObject* group);
    // Moves the focus to a panel (its buttons collected).
    void enter(GameObject* group);
    GameObject* neighbour(GameObject* from, Dir d) const;
    void shade(bool on);
    void placeFrame(const GameObject* group);
    GameObject* makeFrame();

    Engine& engine_;
    ObjRef pressed_;
    bool shaded_ = false;
    Color unshaded_{};
    ObjRef focus_;
    ObjRef focusPanel_;  // the panel the focus was put on
    ObjRef frame_;       // the focus frame, a child of the button in focus
    bool navigating_ = false;
    std::vector<GameObject*> buttons_;  // kept between frames: a steady frame allocates nothing
    // Where the focus was on panels now covered by another.
    struct Remembered {
        ObjRef panel, button;
    };
    std::vector<Remembered> remembered_;
};

}  // namespace eng
