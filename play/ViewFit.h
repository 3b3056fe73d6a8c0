// Fitting the play camera's view to a board: what of a board must be seen, whether a view shows
// it inside the free part of the screen, and the view that shows it as large as that part allows.
//
// A view is a field of view, a pitch (degrees below the horizon, the camera looking along +z), the
// camera's position relative to the origin of the board's slot and the camera's clip planes; the
// same view serves every slot, since the slots differ only by their origin. Where a view puts a
// point is the engine's own projection (eng::ProjectToScreen), as the camera draws it.
//
// The fits search by halving: the distance within each pitch, the pitch within each field of
// view, the field of view. The geometry of the projection answers by itself the steps it is sure
// of, so the points are projected only for the few steps near each answer (some hundreds of
// times a fit, where every step projected would take thousands), and every search takes the
// steps, and ends on the view, it would with every step projected.
#pragma once

#include <vector>

#include "platform/Engine.h"

namespace viewfit {

struct Pose {
    float fieldOfView = 30;  // vertical, degrees
    float pitch = 45;        // degrees below the horizon
    eng::Vec3 offset{};      // camera position relative to the slot's origin
    // Those of the camera the view is for; a fit keeps them.
    float nearClip = eng::Camera::kDefaultNearClip, farClip = eng::Camera::kDefaultFarClip;
    bool operator==(const Pose&) const = default;
};

// Screen pixels the board must keep inside of.
struct Area {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool operator==(const Area&) const = default;
};

// Where a view of `pose` puts a point of the slot on a screen of w x h pixels (z: the depth
// along the view; not above 0 behind the camera).
eng::Vec3 Project(const Pose& pose, int w, int h, eng::Vec3 point);
// The box on a screen of w x h pixels around points of the slot in that view.
eng::ScreenExtent Extent(const std::vector<eng::Vec3>& points, const Pose& pose, int w, int h);

// Whether every point is in front of the camera and inside the area.
bool Shows(const std::vector<eng::Vec3>& points, const Pose& pose, int w, int h, const Area& area);

// The view at this pitch, with the field of view and clip planes of `lens`, that brings the camera
// nearest while every point stays inside the area, centred in it. The points' hull decides, so a
// few corners will do.
Pose FitAtPitch(const std::vector<eng::Vec3>& points, const Pose& lens, float pitch, int w, int h,
                const Area& area);

// The steepest pitch from `minPitch` up to `maxPitch` at which the fitted board still has room
// to spare in height: on a tall screen the width limits the board, and a steeper view makes its
// far rows taller and nearer to the near rows' size. Where even `minPitch` is limited by the
// height (wide screens), the view keeps `minPitch`.
Pose Fit(const std::vector<eng::Vec3>& points, const Pose& lens, float minPitch, float maxPitch,
         int w, int h, const Area& area);

// Fit through the narrowest field of view from `narrowest` (the lens's own, if that is
// narrower) up to the lens's own at which every point stays within `reach` of the camera: a
// narrower view stands farther back. The lens's own where none does.
Pose FitWithinReach(const std::vector<eng::Vec3>& points, const Pose& lens, float narrowest,
                    float minPitch, float maxPitch, float reach, int w, int h, const Area& area);

}  // namespace viewfit
