/*
 * Implements the longer vector functions: stepping towards a point, projecting onto a plane and
 * measuring angles in degrees.
 */
#include "engine/math/Vector3.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float sq = delta.sqrMagnitude();
    // The zero test avoids 0 / 0; a negative step skips the arrival test and moves away from the
    // target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sq = Dot(planeNormal, planeNormal);
    if (sq < Mathf::Epsilon) return v;
    // Dividing by sq lets the normal have any nonzero length.
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine past 1, where acos returns NaN.
    float dot = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float unsignedAngle = Angle(from, to);
    float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

}  // namespace engine
