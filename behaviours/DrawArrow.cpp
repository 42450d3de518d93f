/*
 * Builds an arrow as five line segments and draws them. Segments does the geometry into a caller's
 * array of ten points; ForGizmo and ForDebug walk that array in pairs and draw nothing when it
 * returns false. ForGizmoLine first turns two end points into a start and a direction.
 */
#include "behaviours/DrawArrow.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Gizmos.h"

namespace arena {

using namespace engine;

bool DrawArrow::Segments(Vector3 position, Vector3 direction, float headLength, float headAngle, Vector3 (&points)[10]) {
    const float length = direction.magnitude();
    // The negated test also rejects a NaN length, and it guards the division by length below.
    if (!(length > 1e-6f)) return false;
    const Vector3 tip = position + direction;
    points[0] = position;
    points[1] = tip;
    // two axes across the shaft: any vector not along it, then the one square to both
    const Vector3 along = direction * (1.0f / length);
    // Near-vertical shafts switch to the x axis, since a cross product with a nearly parallel up
    // vector would shrink towards zero.
    const Vector3 helper = std::fabs(along.y) < 0.99f ? Vector3::up() : Vector3::right();
    const Vector3 across = Vector3::Cross(along, helper).normalized();
    const Vector3 across2 = Vector3::Cross(along, across);
    // With length 2, headLength 0.25 and 20 degrees, each stroke is 0.5 long: back is about 0.47
    // and side about 0.17.
    const float back = std::cos(headAngle * 3.14159265f / 180.0f) * headLength * length;
    const float side = std::sin(headAngle * 3.14159265f / 180.0f) * headLength * length;
    const Vector3 sides[4] = {across, across * -1.0f, across2, across2 * -1.0f};
    for (int i = 0; i < 4; ++i) {
        points[2 + i * 2] = tip;
        points[3 + i * 2] = tip - along * back + sides[i] * side;
    }
    return true;
}

void DrawArrow::ForGizmo(Vector3 position, Vector3 direction, Color color, float headLength, float headAngle) {
    Vector3 p[10];
    if (!Segments(position, direction, headLength, headAngle, p)) return;
    // Gizmos::color is shared, so the caller's colour is put back after the strokes.
    const Color before = Gizmos::color;
    Gizmos::color = color;
    for (int i = 0; i < 10; i += 2) Gizmos::DrawLine(p[i], p[i + 1]);
    Gizmos::color = before;
}

void DrawArrow::ForGizmoLine(Vector3 from, Vector3 to, Color color, float headLength, float headAngle) {
    ForGizmo(from, to - from, color, headLength, headAngle);
}

void DrawArrow::ForDebug(Vector3 position, Vector3 direction, Color color, float seconds, float headLength,
                         float headAngle) {
    Vector3 p[10];
    if (!Segments(position, direction, headLength, headAngle, p)) return;
    for (int i = 0; i < 10; i += 2) DebugLines::DrawLine(p[i], p[i + 1], color, seconds);
}

}  // namespace arena
