/*
 * Rotates, places and projects points with quaternions and 4x4 matrices. Matrices are stored as
 * m[column][row] and multiply column vectors, so in a product the right-hand factor acts first.
 * Angles come in as degrees and turn into radians only inside the trigonometric calls. For
 * drawing, ViewProjectionLH joins the camera's inverse placement to a perspective matrix, and
 * ProjectToScreen and ProjectExtent take points through the result to pixels.
 */
#include "platform/Math.h"

#include <algorithm>

namespace eng {

// A quaternion holds the sine and cosine of half the angle: 90 degrees about y gives w and y of
// about 0.707.
Quat Quat::AxisAngle(Vec3 axis, float degrees) {
    Vec3 a = Normalize(axis);
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), a.x * s, a.y * s, a.z * s};
}

// euler() takes angles back out of this same order, so the two must change together.
Quat Quat::Euler(Vec3 d) {
    // About z first, then x, then y: q = qy * qx * qz.
    return AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z);
}

// The order of the factors matters: the product turns by `o` first, then by *this.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Quat Quat::normalized() const {
    float l = std::sqrt(w * w + x * x + y * y + z * z);
    // Too short to divide by, so the result is a default-constructed quaternion.
    if (l < 1e-12f) return {};
    return {w / l, x / l, y / l, z / l};
}

Vec3 Quat::euler() const {
    // Rotation matrix entries of R = Ry * Rx * Rz (row, column).
    Quat q = normalized();
    // With the angles written out, m02 = sin y * cos x and m22 = cos y * cos x, so their atan2
    // gives y with cos x cancelled; m10 and m11 give z the same way.
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = -m12;
    // Rounding can carry the sine slightly past 1, where asin would return NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float ex = std::asin(sx);
    float ey, ez;
    // Within about a quarter of a degree of vertical cos x is nearly zero, and the atan2 arguments
    // would be mostly rounding error.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // looking straight up or down: put the whole turn into y
        // At x = 90 only y - z can be told apart: y = 30, z = 10 comes back as y = 20, z = 0.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Mat4 Mat4::Identity() {
    // Only the diagonal is written below, so the other entries must start at zero.
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1;
    return r;
}

// The columns are the turned axes, each stretched by its scale, then the position: a point is
// scaled, turned and moved, in that order.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    Vec3 cx = q.rotate({1, 0, 0}) * s.x, cy = q.rotate({0, 1, 0}) * s.y,
         cz = q.rotate({0, 0, 1}) * s.z;
    r.m[0] = {cx.x, cx.y, cx.z, 0};
    r.m[1] = {cy.x, cy.y, cy.z, 0};
    r.m[2] = {cz.x, cz.y, cz.z, 0};
    r.m[3] = {t.x, t.y, t.z, 1};
    return r;
}

Mat4 Mat4::PerspectiveLH(float fovY, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / ViewHalfHeight(fovY);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    // Depth runs from -1 at n to 1 at f after the divide by w. With n = 1 and f = 3 this entry is
    // 2 and m[3][2] is -3, so z = 1 gives -1 and z = 3 gives 3 / 3 = 1. n and f must differ.
    r.m[2][2] = (f + n) / (f - n);
    // Copies the view-space z into w, which makes the later divide shrink distant things.
    r.m[2][3] = 1;
    r.m[3][2] = -2 * f * n / (f - n);
    return r;
}

Mat4 Mat4::ViewLH(Vec3 pos, Quat rot) {
    // Moving the world by the inverse of the camera's placement puts the eye at the origin looking
    // along +z.
    return TRS(pos, rot, {1, 1, 1}).inverse();
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k][rr] * o.m[c][k];
            r.m[c][rr] = s;
        }
    return r;
}

std::array<float, 4> Mat4::transform4(std::array<float, 4> v) const {
    std::array<float, 4> r{};
    for (int rr = 0; rr < 4; ++rr)
        r[rr] = m[0][rr] * v[0] + m[1][rr] * v[1] + m[2][rr] * v[2] + m[3][rr] * v[3];
    return r;
}

// The resulting w is dropped without a divide, so this suits placements, not perspective matrices.
Vec3 Mat4::transformPoint(Vec3 p) const {
    auto r = transform4({p.x, p.y, p.z, 1});
    return {r[0], r[1], r[2]};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
    // A w of 0 leaves out the translation; scale still applies, so the length may change.
    auto r = transform4({d.x, d.y, d.z, 0});
    return {r[0], r[1], r[2]};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion on the flat column-major array.
    float a[16], inv[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            a[c * 4 + r] = m[c][r];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first column times the first row of cofactors, already worked out above, gives the
    // determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is absolute: a uniform scale of 1e-7 has a determinant near 1e-21 and yields the
    // identity.
    if (std::fabs(det) < 1e-20f) return Identity();
    float id = 1.0f / det;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr)
            r.m[c][rr] = inv[c * 4 + rr] * id;
    return r;
}

float ViewHalfHeight(float fovY) {
    return std::tan(fovY * kDeg2Rad * 0.5f);
}

// At 90 degrees, 1080 pixels high and distance 10, one unit covers 540 / 1 / 10 = 54 pixels. The
// distance must not be zero.
float PixelsPerUnit(float fovY, float screenHeight, float distance) {
    return screenHeight * 0.5f / ViewHalfHeight(fovY) / distance;
}

Mat4 ViewProjectionLH(float fovY, float aspect, float nearClip, float farClip, Vec3 eye,
                      Quat turn) {
    return Mat4::PerspectiveLH(fovY, aspect, nearClip, farClip) * Mat4::ViewLH(eye, turn);
}

Vec3 ProjectToScreen(const Mat4& vp, float width, float height, Vec3 p) {
    auto c = vp.transform4({p.x, p.y, p.z, 1});
    // Read before the guard below changes w, so the returned z keeps its true sign; with a
    // perspective matrix it is negative behind the eye.
    const float depth = c[3];
    if (std::fabs(c[3]) < 1e-9f) c[3] = 1e-9f;  // a point in the eye's plane: far off the screen
    const float nx = c[0] / c[3], ny = c[1] / c[3];
    // Clip y points up and screen y down, hence 1 - ny: ny = 0.5 on a height of 600 lands at 150.
    return {(nx + 1) * 0.5f * width, (1 - ny) * 0.5f * height, depth};
}

ScreenExtent ProjectExtent(const Mat4& vp, float width, float height,
                           std::span<const Vec3> points) {
    // With no points the extent keeps its initial values.
    ScreenExtent e;
    for (Vec3 p : points) {
        const Vec3 s = ProjectToScreen(vp, width, height, p);
        e.left = std::min(e.left, s.x);
        e.right = std::max(e.right, s.x);
        e.top = std::min(e.top, s.y);
        e.bottom = std::max(e.bottom, s.y);
        e.nearest = std::min(e.nearest, s.z);
    }
    return e;
}

}  // namespace eng
