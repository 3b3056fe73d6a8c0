/*
 * Decides whether a drawable's box reaches into a camera's view. IsVisibleFrom gets a world box
 * from BoundsOf, takes the six planes out of the view-projection matrix and passes both to
 * Intersects. The functions keep no state, so each can be used alone.
 */
#include "effects/RendererExtensions.h"

#include <algorithm>

namespace RendererExtensions {

std::array<FrustumPlane, 6> FrustumPlanes(const eng::Mat4& vp) {
    // Row i of the matrix; the planes are row 3 plus or minus rows 0, 1 and 2.
    auto row = [&](int r) {
        // The matrix is indexed column first, so one row is gathered across four columns.
        return std::array<float, 4>{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]};
    };
    auto r3 = row(3);
    std::array<FrustumPlane, 6> planes{};
    for (int i = 0; i < 3; ++i) {
        auto ri = row(i);
        // A clip-space point is inside when -w <= x <= w, so w + x >= 0 gives the left plane and w
        // - x >= 0 the right. The same holds for y and z; index i * 2 + s puts the top plane at 1
        // * 2 + 1 = 3.
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            eng::Vec3 n{r3[0] + sign * ri[0], r3[1] + sign * ri[1], r3[2] + sign * ri[2]};
            float d = r3[3] + sign * ri[3];
            float len = eng::Length(n);
            // Scaling to a unit normal makes d a world distance without moving the plane. A
            // near-zero normal is left alone to avoid dividing by zero.
            if (len > 1e-12f) {
                n = n / len;
                d /= len;
            }
            planes[i * 2 + s] = {n, d};
        }
    }
    return planes;
}

namespace {

// World box of the local box [lo, hi] of an object.
WorldBounds Transformed(const eng::GameObject& obj, eng::Vec3 lo, eng::Vec3 hi) {
    eng::Mat4 m = obj.localToWorld();
    // Starts inside out, so the first corner replaces both ends.
    WorldBounds b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    // The bits of i pick the corner: 5 takes hi.x, lo.y and hi.z. Rotation can make any corner the
    // outermost, so eight are tried.
    for (int i = 0; i < 8; ++i) {
        eng::Vec3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        eng::Vec3 w = m.transformPoint(p);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

}  // namespace

std::optional<WorldBounds> BoundsOf(const eng::Component& renderer) {
    const eng::GameObject& obj = renderer.gameObject();
    if (auto* s = dynamic_cast<const eng::SpriteRenderer*>(&renderer)) {
        eng::Vec2 size = s->size;
        // The sprite's own size is used only when both sides are zero.
        if (size.x == 0 && size.y == 0 && s->sprite) size = s->sprite->worldSize();
        return Transformed(obj, {-size.x / 2, -size.y / 2, 0}, {size.x / 2, size.y / 2, 0});
    }
    if (auto* m = dynamic_cast<const eng::MeshRenderer*>(&renderer)) {
        float hz = m->shape == eng::MeshRenderer::Shape::Box ? 0.5f : 0.0f;
        return Transformed(obj, {-0.5f, -0.5f, -hz}, {0.5f, 0.5f, hz});
    }
    if (auto* p = dynamic_cast<const eng::ParticleEffect*>(&renderer)) {
        // How far a particle can travel in its life, plus its size.
        float r = p->startSpeed * p->startLifetime + p->startSize +
                  0.5f * std::abs(p->gravity) * p->startLifetime * p->startLifetime;
        // The reach is taken in every direction. Speed 2, life 3, size 0.5 and gravity 1 give 6 +
        // 0.5 + 4.5 = 11 units each way.
        eng::Vec3 c = obj.position();
        return WorldBounds{c - eng::Vec3{r, r, r}, c + eng::Vec3{r, r, r}};
    }
    return std::nullopt;
}

// False is certain, but true can also come from a box outside near a frustum corner, where no
// single plane excludes it. Touching a plane counts as inside.
bool Intersects(const std::array<FrustumPlane, 6>& planes, const WorldBounds& box) {
    for (const auto& pl : planes) {
        // The corner furthest along the plane's normal; if even it is outside, all are.
        eng::Vec3 p{pl.n.x >= 0 ? box.max.x : box.min.x, pl.n.y >= 0 ? box.max.y : box.min.y,
                    pl.n.z >= 0 ? box.max.z : box.min.z};
        if (eng::Dot(pl.n, p) + pl.d < 0) return false;
    }
    return true;
}

bool IsVisibleFrom(const eng::Component& renderer, const eng::Camera& camera) {
    auto box = BoundsOf(renderer);
    if (!box) return false;
    const eng::Engine& engine = camera.gameObject().engine();
    // The planes are rebuilt on each call; to test many drawables, compute them once and call
    // Intersects.
    return Intersects(FrustumPlanes(engine.viewProjection(camera)), *box);
}

}  // namespace RendererExtensions
