// ViewAnchor: keeps its object at a place of the main camera's view, laid out like a panel of the
// user interface, so a decoration shows where it is meant to on every screen shape and whatever
// field of view the camera is given: at a point of the screen's safe area (fractions of it, plus
// offsets in reference pixels), `distance` in front of the camera, scaled so that one local unit
// spans `unitPixels` reference pixels on the screen; on a screen held sideways it stands at
// (and is sized by) `sideways` instead, when it has one. With `cover` it is scaled instead to cover
// the whole screen with its local x-y plane; a picture of `coverAspect` (width / height) keeps its
// shape and is cut where it overhangs.
//
// It is laid out in the GUI passes, after every frame step, so the camera's set-up and moves of
// this frame are in: it rides along with the camera without lagging a frame behind. It sets its
// object's world position and rotation, and its local scale (an object placed under an unscaled
// parent).
#pragma once

#include <optional>

#include "platform/Engine.h"

class ViewAnchor : public eng::Script<ViewAnchor> {
  public:
    struct Place {
        eng::Vec2 anchor, offset;
        float unitPixels = 0;  // 0: the same as upright
    };
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 offset{0, 0};
    std::optional<Place> sideways;
    float unitPixels = 100;
    float distance = 5;
    bool cover = false;
    float coverAspect = 0;

    // Unseen (scale 0) until it is first laid out, wherever it was made.
    void Awake() override { gameObject().setLocalScale({0, 0, 0}); }
    void OnGUI() override { Layout(); }
    void Layout();

    // Where the anchored point lies on the screen, in pixels.
    eng::Vec2 ScreenPoint() const;
    // Reference pixels one local unit spans on the screen as it is now.
    float UnitPixels() const;

  private:
    // What the last layout followed.
    struct Seen {
        eng::Vec3 eye;
        eng::Quat turn;
        float fieldOfView;
        eng::Screen screen;
        eng::Vec2 point;
        float unitPixels, distance;
        bool cover;
        float coverAspect;
        bool operator==(const Seen&) const = default;
    };
    bool laidOut_ = false;
    Seen seen_{};
};
