// Vectors, colours, rotations and matrices of the engine.
//
// World frame: y up, x to the right, z away from the camera (left-handed). Euler angles are in
// degrees and compose like this: a rotation by Euler (x, y, z) turns about z first, then x, then
// y, all about the parent's axes. Euler angles read back from a rotation lie in [0, 360).
#pragma once

#include <array>
#include <cmath>
#include <span>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
};

inline constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Length(Vec3 v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(Vec3 a, Vec3 b) {
    return Length(a - b);
}
inline Vec3 Normalize(Vec3 v) {
    float l = Length(v);
    return l > 1e-12f ? v / l : Vec3{};
}

// Moves `current` towards `target` by at most `maxDelta`, never past it.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = Length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

// Colour with components from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Brings an angle in degrees into [0, 360).
inline float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    static Quat Identity() { return {}; }
    static Quat AxisAngle(Vec3 axis, float degrees);
    // Rotation by Euler angles in degrees: about z, then x, then y.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }

    // Euler angles of this rotation, each in [0, 360).
    Vec3 euler() const;
    Quat operator*(const Quat& o) const;
    Vec3 rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    Quat inverse() const { return {w, -x, -y, -z}; }
    Quat normalized() const;
    bool operator==(const Quat&) const = default;
};

// Column-major 4x4 matrix; m[c][r].
struct Mat4 {
    std::array<std::array<float, 4>, 4> m{};

    static Mat4 Identity();
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Left-handed perspective projection onto OpenGL's clip space (z from -1 to 1).
    static Mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ);
    // Left-handed view matrix of an eye at `pos` with rotation `rot` (looking along its +z).
    static Mat4 ViewLH(Vec3 pos, Quat rot);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
    std::array<float, 4> transform4(std::array<float, 4> v) const;
    Mat4 inverse() const;
    bool operator==(const Mat4&) const = default;
};

// ---- Projection: what an eye of the engine sees, and where on the screen. The cameras and
// every layout that works out where something will be seen use these, so they all agree.

// Half the height of a view one unit in front of the eye: the tangent of half its vertical field
// of view (degrees). Times the screen's aspect, half its width.
float ViewHalfHeight(float fovYDegrees);
// Screen pixels one world unit spans across the line of sight, `distance` in front of an eye of
// that field of view, on a screen `screenHeight` pixels high.
float PixelsPerUnit(float fovYDegrees, float screenHeight, float distance);
// World to clip space for an eye at `eye` turned by `turn`, with its field of view, the screen's
// aspect (width / height) and the distances of its clip planes.
Mat4 ViewProjectionLH(float fovYDegrees, float aspect, float nearClip, float farClip, Vec3 eye,
                      Quat turn);
// Where a world point lands on a screen of width x height pixels seen through `viewProjection`:
// x and y in pixels from the top left, z its depth along the line of sight (0 or less at or
// behind the eye).
Vec3 ProjectToScreen(const Mat4& viewProjection, float width, float height, Vec3 world);

// The box on the screen around points seen through a view-projection matrix, and the depth of
// the nearest of them (see ProjectToScreen).
struct ScreenExtent {
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    float nearest = 1e30f;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};
ScreenExtent ProjectExtent(const Mat4& viewProjection, float width, float height,
                           std::span<const Vec3> points);

}  // namespace eng
