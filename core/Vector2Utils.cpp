/*
 * Intersects two segments by solving p1 + d1 * t = p3 + d2 * u with cross products.
 */
#include "core/Vector2Utils.h"

namespace arena {

using namespace engine;

namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

std::optional<Vector2> Vector2Utils::GetLineSegmentsIntersection(Vector2 p1, Vector2 p2, Vector2 p3,
                                                                 Vector2 p4) {
    const Vector2 d1 = p2 - p1;
    const Vector2 d2 = p4 - p3;
    const float den = Cross(d1, d2);
    // Zero means parallel directions or a segment without length; the divisions below need a
    // non-zero value.
    if (den == 0.0f) return std::nullopt;
    const Vector2 offset = p3 - p1;
    const float u = Cross(offset, d1) / den;
    // Outside 0..1 the lines meet beyond an end of p3-p4.
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const float t = Cross(offset, d2) / den;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return p1 + d1 * t;
}

}  // namespace arena
