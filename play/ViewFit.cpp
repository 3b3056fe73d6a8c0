#include "play/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace viewfit {
namespace {

eng::Mat4 ViewProjection(const Pose& pose, int w, int h) {
    const float aspect = static_cast<float>(w) / static_cast<float>(std::max(h, 1));
    return eng::ViewProjectionLH(pose.fieldOfView, aspect, pose.nearClip, pose.farClip, pose.offset,
                                 eng::Quat::Euler(pose.pitch, 0, 0));
}

bool Inside(const eng::ScreenExtent& b, const Pose& pose, const Area& a) {
    return b.nearest > pose.nearClip && b.left >= a.left && b.right <= a.right && b.top >= a.top &&
           b.bottom <= a.bottom;
}

// The camera `distance` back along its line of sight from the points' middle, then moved
// across the view until their extent is centred in the area.
Pose Place(const std::vector<eng::Vec3>& points, Pose pose, float distance, int w, int h,
           const Area& area) {
    eng::Vec3 lo = points.front(), hi = points.front();
    for (eng::Vec3 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const eng::Quat rot = eng::Quat::Euler(pose.pitch, 0, 0);
    const eng::Vec3 forward = rot.rotate({0, 0, 1}), right = rot.rotate({1, 0, 0}),
                    up = rot.rotate({0, 1, 0});
    pose.offset = (lo + hi) * 0.5f - forward * distance;
    const float perUnit = eng::PixelsPerUnit(pose.fieldOfView, static_cast<float>(h), distance);
    for (int i = 0; i < 12; ++i) {
        const eng::ScreenExtent b = Extent(points, pose, w, h);
        if (b.nearest <= pose.nearClip) break;
        const float dx = ((b.left + b.right) - (area.left + area.right)) * 0.5f / perUnit;
        const float dy = ((b.top + b.bottom) - (area.top + area.bottom)) * 0.5f / perUnit;
        pose.offset += right * dx - up * dy;
        if (std::fabs(dx) + std::fabs(dy) < 1e-5f) break;
    }
    return pose;
}

bool WidthLimited(const std::vector<eng::Vec3>& points, const Pose& pose, int w, int h,
                  const Area& area) {
    const eng::ScreenExtent b = Extent(points, pose, w, h);
    return b.width() / area.width() >= b.height() / area.height();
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
    // The nearest distance that still shows everything: far enough first, then halved in.
    float near = 0.2f, far = 1.0f;
    while (far < 1e4f && !Shows(points, Place(points, pose, far, w, h, area), w, h, area)) {
        near = far;
        far *= 2;
    }
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (near + far);
        if (Shows(points, Place(points, pose, mid, w, h, area), w, h, area))
            far = mid;
        else
            near = mid;
    }
    return Place(points, pose, far, w, h, area);
}

Pose Fit(const std::vector<eng::Vec3>& points, const Pose& lens, float minPitch, float maxPitch,
         int w, int h, const Area& area) {
    auto at = [&](float pitch) { return FitAtPitch(points, lens, pitch, w, h, area); };
    auto roomy = [&](const Pose& p) { return WidthLimited(points, p, w, h, area); };
    Pose steep = at(maxPitch);
    if (maxPitch <= minPitch || roomy(steep)) return steep;
    Pose flat = at(minPitch);
    if (!roomy(flat)) return flat;
    float lo = minPitch, hi = maxPitch;
    for (int i = 0; i < 16; ++i) {
        const float mid = 0.5f * (lo + hi);
        (roomy(at(mid)) ? lo : hi) = mid;
    }
    return at(lo);
}

}  // namespace viewfit
