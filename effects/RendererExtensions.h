// RendererExtensions: whether a drawable can be seen by a camera, from the six planes of the
// camera's view frustum and the drawable's world-space bounding box.
#pragma once

#include <array>
#include <optional>

#include "platform/Engine.h"

struct WorldBounds {
    eng::Vec3 min, max;
};

// A plane n.p + d >= 0 on its inner side.
struct FrustumPlane {
    eng::Vec3 n;
    float d;
};

namespace RendererExtensions {

// Left, right, bottom, top, near and far planes of a view-projection into OpenGL clip space.
std::array<FrustumPlane, 6> FrustumPlanes(const eng::Mat4& viewProjection);
// World box of a sprite, mesh or particle drawable; nothing for other components.
std::optional<WorldBounds> BoundsOf(const eng::Component& renderer);
bool Intersects(const std::array<FrustumPlane, 6>& planes, const WorldBounds& box);
bool IsVisibleFrom(const eng::Component& renderer, const eng::Camera& camera);

}  // namespace RendererExtensions
