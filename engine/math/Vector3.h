/*
 * Provides the 3D value type for positions, directions and sizes. Short functions are inline,
 * while stepping, plane projection and angles are only declared here. Lengths, unit vectors and
 * equality derive from sqrMagnitude, and interpolation works per component. Binary operators
 * return new values; the compound assignments and Normalize change the object.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

/// A float triple in world units, y up; equality is approximate (squared distance below 1e-10).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Explicit, so a Vector2 does not turn into a Vector3 unnoticed in a call.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector in the same direction; zero when the length is at most 1e-5.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    // A vector no longer than 1e-5 becomes zero here rather than keeping its value.
    void Normalize() { *this = normalized(); }
    // Explicit because z is lost.
    explicit operator Vector2() const { return {x, y}; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // right x up gives forward, and swapping the arguments flips the sign; parallel vectors give
    // zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // fmin takes the other operand when one is NaN, so a single NaN component does not spread.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return LerpUnclamped(a, b, t);
    }
    // t outside 0..1 extrapolates: 0 to 10 with t = 1.5 gives 15.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Squares are compared first, so the root is taken only for a vector that must be
        // shortened; m is then above 0 and can divide.
        if (sq > maxLength * maxLength) {
            float m = std::sqrt(sq);
            return {v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength};
        }
        return v;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// Unsigned angle in degrees between two directions (0..180).
    static float Angle(Vector3 from, Vector3 to);
    /// Signed angle in degrees from `from` to `to` about `axis` (-180..180).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Compares by distance, so two vectors 0.000005 apart are equal. Code that needs exact values
    // has to compare the components.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
    // 0 is x, 1 is y, and every other index reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

inline Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
