/*
 * Builds, blends and applies rotations stored as quaternions. Construction from angles, axes or
 * directions ends in AngleAxis, FromBasis or Normalize, which give unit length, and the blends
 * normalize as well. A quaternion and its negation mean the same rotation, which is why Angle
 * ignores the sign of the dot product and the blends flip one operand when it is negative. A zero
 * axis or facing direction gives the identity.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Rotation matrix with the basis vectors as columns, converted to a quaternion.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one component of the result, and the case is chosen so
    // that this component is not near zero. The identity has trace 3, s = 4 and w = 1; a half turn
    // about x has trace -1, so x is solved first, again with s = 4.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

float Wrap360(float degrees) {
    // fmod keeps the sign, so -90 stays -90 and then becomes 270.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative value plus 360 can round to exactly 360.
    if (r >= 360.0f) r -= 360.0f;
    return r + 0.0f;  // turns -0 into 0, which documents and logs would otherwise show
}

}  // namespace

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The rightmost factor acts first: the turn about z, then x, then y.
    return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
           AngleAxis(zDegrees, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3::zero()) {
        // forward is parallel to up: any right vector perpendicular to forward will do
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f).normalized();
        if (r == Vector3::zero()) r = Vector3::right();
    }
    // f and r are perpendicular unit vectors, so u already has length 1.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite vectors the cross product vanishes, so a half turn about some perpendicular
    // axis is used; right helps to find it unless a lies along right, then up does.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Half-angle form before scaling: for a right angle c has length 1 and w is 1, which
    // normalizes to about 0.707 each, a 90 degree turn.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Differences under about 0.16 degrees count as 0, so RotateTowards snaps to its target there.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Flipping b to the nearer of its two signs makes the blend take the shorter way.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close to parallel, sin(theta) tends to 0 and the divisions below would lose precision, so a
    // straight blend is used.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3; the cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q(x, y, z);
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
    // Decompose the matrix of y * x * z: m12 = -sin(x), (m10, m11) = cos(x) * (sin(z), cos(z)).
    Quaternion q = Normalize(*this);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // atan2 keeps the pitch exact near +-90 degrees, where asin of a rounded sine is not
    float cx = std::sqrt(m10 * m10 + m11 * m11);
    float ex = std::atan2(-m12, cx);
    float ey, ez;
    // below about 0.006 degrees from the pole the heading and roll no longer separate in floats
    if (cx > 1e-4f) {
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // gimbal lock: only y - z (or y + z) is defined, so z is folded into y
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // Euler(90, 30, 10) comes back as about (90, 20, 0), the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

}  // namespace engine
