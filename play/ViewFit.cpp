#include "play/ViewFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace viewfit {
namespace {

// Centring a view: the camera moves across its view by the extent's offset from the area's
// middle, at the pixels per unit of its distance. Perspective makes a step land near the middle,
// not on it: a few steps, and none once a step moves it less than this (world units).
constexpr int kCentringSteps = 12;
constexpr float kCentred = 1e-5f;
// The nearest distance: searched from the first distance tried, doubled until the view shows
// every point (a board that no distance up to the farthest shows is not fitted), then halved in
// to a float's precision (40 halvings reach it from any bracket the doubling gives).
constexpr float kNearestDistance = 0.2f, kFirstDistance = 1.0f, kFarthestDistance = 1e4f;
constexpr int kDistanceHalvings = 40;
// The steepest pitch that leaves room in height, to within a 65536th of the pitches allowed; the
// narrowest field of view within reach, to within a 256th of those allowed.
constexpr int kPitchHalvings = 16;
constexpr int kFieldOfViewHalvings = 8;
// The geometry below answers a step of these searches by itself where the answer lies further
// than this share from the limit it is measured against; nearer, where rounding might tip it,
// the projection answers, as the camera will draw it. So every search takes the steps it takes
// with every step projected, and ends on the same view.
constexpr float kSureMargin = 1e-4f;
// On a small area the projection's own rounding (some thousandths of a pixel where coordinates
// run to thousands) is a larger share: the margins grow to keep clear of this many pixels.
constexpr float kPixelsRounding = 0.01f;

eng::Mat4 ViewProjection(const Pose& pose, int w, int h) {
    const float aspect = static_cast<float>(w) / static_cast<float>(std::max(h, 1));
    return eng::ViewProjectionLH(pose.fieldOfView, aspect, pose.nearClip, pose.farClip, pose.offset,
                                 eng::Quat::Euler(pose.pitch, 0, 0));
}

bool Inside(const eng::ScreenExtent& b, const Pose& pose, const Area& a) {
    return b.nearest > pose.nearClip && b.left >= a.left && b.right <= a.right && b.top >= a.top &&
           b.bottom <= a.bottom;
}

// The middle of the points' box, which a view looks at.
eng::Vec3 Middle(const std::vector<eng::Vec3>& points) {
    eng::Vec3 lo = points.front(), hi = points.front();
    for (eng::Vec3 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return (lo + hi) * 0.5f;
}

// The camera `distance` back along its line of sight from the points' middle, then moved
// across the view until their extent is centred in the area.
Pose Place(const std::vector<eng::Vec3>& points, Pose pose, float distance, int w, int h,
           const Area& area) {
    const eng::Quat rot = eng::Quat::Euler(pose.pitch, 0, 0);
    const eng::Vec3 forward = rot.rotate({0, 0, 1}), right = rot.rotate({1, 0, 0}),
                    up = rot.rotate({0, 1, 0});
    pose.offset = Middle(points) - forward * distance;
    const float perUnit = eng::PixelsPerUnit(pose.fieldOfView, static_cast<float>(h), distance);
    for (int i = 0; i < kCentringSteps; ++i) {
        const eng::ScreenExtent b = Extent(points, pose, w, h);
        if (b.nearest <= pose.nearClip) break;
        const float dx = ((b.left + b.right) - (area.left + area.right)) * 0.5f / perUnit;
        const float dy = ((b.top + b.bottom) - (area.top + area.bottom)) * 0.5f / perUnit;
        pose.offset += right * dx - up * dy;
        if (std::fabs(dx) + std::fabs(dy) < kCentred) break;
    }
    return pose;
}

bool WidthLimited(const std::vector<eng::Vec3>& points, const Pose& pose, int w, int h,
                  const Area& area) {
    const eng::ScreenExtent b = Extent(points, pose, w, h);
    return b.width() / area.width() >= b.height() / area.height();
}

float Farthest(const std::vector<eng::Vec3>& points, eng::Vec3 camera) {
    float far = 0;
    for (eng::Vec3 p : points)
        far = std::max(far, eng::Distance(p, camera));
    return far;
}

// ---- The view worked out from the geometry of the projection, without projecting.
//
// Seen from a camera `d` back along its line of sight from the points' middle and moved `s`
// across the view, a point `u` across from the middle and `c` further along the line of sight
// lands (u - s) / (c + d) screen units (pixels over the pixels per unit one unit away) right of
// the screen's centre. It lies within the area's edges, at `lo` and `hi` screen units, while
// lo (c + d) <= u - s <= hi (c + d): each point bounds s on either side by a line in d. Some s
// meets every bound while the largest lower bound stays under the smallest upper one, so the
// nearest distance is where the two points that hold them meet:
//     d = (max (u - hi c) - min (u - lo c)) / (hi - lo).
// The same holds up the view, and the view is fitted at the farther of the two distances. No
// view from nearer shows every point. From farther, the view shows them once Place has centred
// it; Place's steps are worked out on the same formula to see that they settle in the area.

// One axis of the view: each point's place across it and along the line of sight, and the
// area's edges, in screen units.
struct Axis {
    std::vector<eng::Vec2> points;  // (u, c)
    float lo = 0, hi = 0;

    float nearest() const {
        float lower = -1e30f, upper = 1e30f;
        for (eng::Vec2 p : points) {
            lower = std::max(lower, p.x - hi * p.y);
            upper = std::min(upper, p.x - lo * p.y);
        }
        return (lower - upper) / (hi - lo);
    }
    // The points' extent seen from `d`, moved `s` across: its ends, in screen units.
    eng::Vec2 extent(float d, float s) const {
        float least = 1e30f, most = -1e30f;
        for (eng::Vec2 p : points) {
            const float at = (p.x - s) / (p.y + d);
            least = std::min(least, at);
            most = std::max(most, at);
        }
        return {least, most};
    }
};

// Margins of the answers the geometry gives by itself, as multiples of the distance margin: a
// view's room to spare in the area, the width's and the height's hold on the board (rounding of
// the fitted distance reaches both), and the farthest point's distance (the fitted distance is
// known within twice the distance margin).
constexpr float kRoomMargin = 0.25f, kHoldMargin = 3, kReachMargin = 4;
// Place's steps that carry the camera this many times its distance and the points' size away
// have run away (rounding loses the board only some ten thousand times farther out).
constexpr float kRunAway = 100;

// A view at one pitch and field of view of the points, as the geometry has it.
class Geometry {
  public:
    Geometry(const std::vector<eng::Vec3>& points, const Pose& pose, int w, int h, const Area& area)
        : near_(pose.nearClip) {
        if (points.empty()) return;
        const eng::Quat rot = eng::Quat::Euler(pose.pitch, 0, 0);
        forward_ = rot.rotate({0, 0, 1});
        right_ = rot.rotate({1, 0, 0});
        up_ = rot.rotate({0, 1, 0});
        middle_ = Middle(points);
        const float k = eng::PixelsPerUnit(pose.fieldOfView, static_cast<float>(h), 1);
        const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
        across_ = {{}, (area.left - cx) / k, (area.right - cx) / k};
        upward_ = {{}, (cy - area.bottom) / k, (cy - area.top) / k};
        for (eng::Vec3 p : points) {
            const eng::Vec3 q = p - middle_;
            const float c = eng::Dot(q, forward_);
            across_.points.push_back({eng::Dot(q, right_), c});
            upward_.points.push_back({eng::Dot(q, up_), c});
            nearestDepth_ = std::min(nearestDepth_, c);
        }
        if (!(k > 0) || !(across_.hi > across_.lo) || !(upward_.hi > upward_.lo)) return;
        margin_ = std::max(kSureMargin, kPixelsRounding / std::min(area.width(), area.height()));
        acrossDistance_ = across_.nearest();
        upwardDistance_ = upward_.nearest();
        const float d = nearest();
        // Where the camera would stand so near a point that it might pass the near clip plane,
        // or near the ends of the distances searched, the projection decides.
        usable_ = std::isfinite(d) && d > 2 * kNearestDistance && d < kFarthestDistance / 2 &&
                  near_ - nearestDepth_ < d * (1 - 2 * margin_);
        for (eng::Vec3 p : points)
            radius_ = std::max(radius_, eng::Distance(p, middle_));
    }

    // The nearest distance at which the points fit across the area, and up it.
    float acrossDistance() const { return acrossDistance_; }
    float upwardDistance() const { return upwardDistance_; }
    float nearest() const { return std::max(acrossDistance_, upwardDistance_); }
    // The share of a distance within which the geometry leaves the answer to the projection.
    float margin() const { return margin_; }

    // Whether Place's view from `distance` shows every point: +1 or -1 where the geometry is
    // sure of it, 0 where it is not. From nearer than the nearest distance none does; from
    // farther, Place's does once its steps settle there with room to spare. Where its steps
    // run away, rounding decides what they come to: the projection answers.
    int shows(float distance) const {
        if (!usable_ || std::fabs(distance - nearest()) <= nearest() * margin_) return 0;
        const Placed p = place(distance);
        if (!p.bounded) return 0;
        if (distance < nearest()) return -1;
        return p.settled && p.room > kRoomMargin * margin_ ? 1 : 0;
    }
    // Whether the nearest distance a search finds by projecting lies within the margins of
    // nearest(): from just beyond them, Place's view surely shows every point.
    bool tight() const { return shows(nearest() * (1 + 2 * margin_)) > 0; }
    // The camera of Place's view from `distance`, once its steps settle there.
    std::optional<eng::Vec3> camera(float distance) const {
        const Placed p = place(distance);
        if (!usable_ || !p.settled) return std::nullopt;
        return middle_ - forward_ * distance + right_ * p.s + up_ * p.t;
    }

  private:
    struct Placed {
        bool settled = false;  // its steps ended by themselves, every point in front
        bool bounded = true;   // they stayed within a few times the board's size of the start
        float s = 0, t = 0;    // the camera's moves across and up the view
        float room = 0;        // the least room to spare in the area, a share of its size
    };
    // Place's steps from `distance`, each moving the camera by the extent's offset from the
    // area's middle at the pixels per unit of that distance.
    Placed place(float distance) const {
        Placed p;
        // A point behind the near clip plane stops Place at once, its view showing nothing; one
        // just at the plane might go either way.
        const float depth = nearestDepth_ + distance;
        if (depth <= near_ * (1 - margin_)) return p;
        if (depth <= near_ * (1 + margin_)) {
            p.bounded = false;
            return p;
        }
        const float middleAcross = (across_.lo + across_.hi) * 0.5f;
        const float middleUp = (upward_.lo + upward_.hi) * 0.5f;
        for (int i = 0; i < kCentringSteps && !p.settled; ++i) {
            const eng::Vec2 x = across_.extent(distance, p.s), y = upward_.extent(distance, p.t);
            const float dx = ((x.x + x.y) * 0.5f - middleAcross) * distance;
            const float dy = ((y.x + y.y) * 0.5f - middleUp) * distance;
            p.s += dx;
            p.t += dy;
            p.settled = std::fabs(dx) + std::fabs(dy) < kCentred;
            const float bound = kRunAway * (distance + radius_);
            if (!(std::fabs(p.s) < bound && std::fabs(p.t) < bound)) {
                p.bounded = p.settled = false;
                return p;
            }
        }
        const eng::Vec2 x = across_.extent(distance, p.s), y = upward_.extent(distance, p.t);
        p.room = std::min(std::min(x.x - across_.lo, across_.hi - x.y) / (across_.hi - across_.lo),
                          std::min(y.x - upward_.lo, upward_.hi - y.y) / (upward_.hi - upward_.lo));
        return p;
    }

    float near_;
    bool usable_ = false;
    float margin_ = kSureMargin;
    eng::Vec3 middle_, forward_, right_, up_;
    Axis across_, upward_;
    float nearestDepth_ = 1e30f;  // of the points from their middle, along the line of sight
    float radius_ = 0;            // of the points around their middle
    float acrossDistance_ = 0, upwardDistance_ = 0;
};

// Whether `value` lies below `limit` (+1) or above it (-1) by more than `margin` of it, or too
// near it to tell (0).
int Below(float value, float limit, float margin) {
    const float by = margin * std::fabs(limit);
    if (value < limit - by) return 1;
    if (value > limit + by) return -1;
    return 0;
}

Pose WithFieldOfView(Pose lens, float fieldOfView) {
    lens.fieldOfView = fieldOfView;
    return lens;
}

Pose WithPitch(Pose lens, float pitch) {
    lens.pitch = pitch;
    return lens;
}

// The pitch Fit fits at: the steepest from `minPitch` up to `maxPitch` at which the fitted board
// is held by the area's width rather than its height.
float FitPitch(const std::vector<eng::Vec3>& points, const Pose& lens, float minPitch,
               float maxPitch, int w, int h, const Area& area) {
    auto roomy = [&](float pitch) {
        const Geometry g(points, WithPitch(lens, pitch), w, h, area);
        const int below =
            g.tight() ? Below(g.upwardDistance(), g.acrossDistance(), kHoldMargin * g.margin()) : 0;
        if (below != 0) return below > 0;
        return WidthLimited(points, FitAtPitch(points, lens, pitch, w, h, area), w, h, area);
    };
    if (maxPitch <= minPitch || roomy(maxPitch)) return maxPitch;
    if (!roomy(minPitch)) return minPitch;
    float lo = minPitch, hi = maxPitch;
    for (int i = 0; i < kPitchHalvings; ++i) {
        const float mid = 0.5f * (lo + hi);
        (roomy(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace

eng::Vec3 Project(const Pose& pose, int w, int h, eng::Vec3 point) {
    return eng::ProjectToScreen(ViewProjection(pose, w, h), static_cast<float>(w),
                                static_cast<float>(h), point);
}

eng::ScreenExtent Extent(const std::vector<eng::Vec3>& points, const Pose& pose, int w, int h) {
    return eng::ProjectExtent(ViewProjection(pose, w, h), static_cast<float>(w),
                              static_cast<float>(h), points);
}

bool Shows(const std::vector<eng::Vec3>& points, const Pose& pose, int w, int h, const Area& area) {
    return !points.empty() && Inside(Extent(points, pose, w, h), pose, area);
}

Pose FitAtPitch(const std::vector<eng::Vec3>& points, const Pose& lens, float pitch, int w, int h,
                const Area& area) {
    Pose pose = lens;
    pose.pitch = pitch;
    pose.offset = {};
    if (points.empty() || area.width() <= 0 || area.height() <= 0) return pose;
    const Geometry g(points, pose, w, h, area);
    auto shows = [&](float distance) {
        if (const int sure = g.shows(distance)) return sure > 0;
        return Shows(points, Place(points, pose, distance, w, h, area), w, h, area);
    };
    // The nearest distance that still shows everything: far enough first, then halved in.
    float near = kNearestDistance, far = kFirstDistance;
    bool nearTried = false;
    while (far < kFarthestDistance && !shows(far)) {
        near = far;
        nearTried = true;
        far *= 2;
    }
    for (int i = 0; i < kDistanceHalvings; ++i) {
        const float mid = 0.5f * (near + far);
        // Neighbouring floats: a further halving would only ask again what is known.
        if (mid == far || (mid == near && nearTried)) break;
        if (shows(mid)) {
            far = mid;
        } else {
            near = mid;
            nearTried = true;
        }
    }
    return Place(points, pose, far, w, h, area);
}

Pose Fit(const std::vector<eng::Vec3>& points, const Pose& lens, float minPitch, float maxPitch,
         int w, int h, const Area& area) {
    return FitAtPitch(points, lens, FitPitch(points, lens, minPitch, maxPitch, w, h, area), w, h,
                      area);
}

Pose FitWithinReach(const std::vector<eng::Vec3>& points, const Pose& lens, float narrowest,
                    float minPitch, float maxPitch, float reach, int w, int h, const Area& area) {
    auto fit = [&](float fov) {
        return Fit(points, WithFieldOfView(lens, fov), minPitch, maxPitch, w, h, area);
    };
    // Whether the view fitted through a field of view keeps every point within reach.
    auto reached = [&](float fov) {
        const Pose l = WithFieldOfView(lens, fov);
        const float pitch = FitPitch(points, l, minPitch, maxPitch, w, h, area);
        const Geometry g(points, WithPitch(l, pitch), w, h, area);
        std::optional<eng::Vec3> camera;
        if (g.tight()) camera = g.camera(g.nearest());
        const int below =
            camera ? Below(Farthest(points, *camera), reach, kReachMargin * g.margin()) : 0;
        if (below != 0) return below > 0;
        return Farthest(points, FitAtPitch(points, l, pitch, w, h, area).offset) <= reach;
    };
    float narrow = std::min(lens.fieldOfView, narrowest);
    if (reached(narrow)) return fit(narrow);
    float wide = lens.fieldOfView;
    for (int i = 0; i < kFieldOfViewHalvings; ++i) {
        const float mid = 0.5f * (narrow + wide);
        (reached(mid) ? wide : narrow) = mid;
    }
    return fit(wide);
}

}  // namespace viewfit
