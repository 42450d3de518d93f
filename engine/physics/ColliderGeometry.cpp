/*
 * Measures an already scaled shape: its inner radius and its world box. Only the object's position
 * and rotation are applied here, so applying scale again would count it twice.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ColliderGeometry::innerRadius() const {
    switch (shape) {
        case Shape::Box:
            return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
        case Shape::Sphere:
        case Shape::Capsule:
            return radius;
    }
    // Reached only by a shape value outside the enum.
    return radius;
}

Bounds ColliderGeometry::WorldBounds(Vector3 position, Quaternion rotation) const {
    Vector3 ex = rotation * Vector3::right();
    Vector3 ey = rotation * Vector3::up();
    Vector3 ez = rotation * Vector3::forward();
    // The offset runs along the object's axes, so it is rotated before the position is added.
    Vector3 c = position + rotation * center;
    Vector3 e;
    switch (shape) {
        case Shape::Box:
            // Each world extent sums what the three rotated half edges contribute to that axis.
            // Half extents (1, 2, 3) turned 90 degrees about z give (2, 1, 3).
            e = {std::fabs(ex.x) * halfExtents.x + std::fabs(ey.x) * halfExtents.y +
                     std::fabs(ez.x) * halfExtents.z,
                 std::fabs(ex.y) * halfExtents.x + std::fabs(ey.y) * halfExtents.y +
                     std::fabs(ez.y) * halfExtents.z,
                 std::fabs(ex.z) * halfExtents.x + std::fabs(ey.z) * halfExtents.y +
                     std::fabs(ez.z) * halfExtents.z};
            break;
        case Shape::Sphere:
            e = {radius, radius, radius};
            break;
        case Shape::Capsule: {
            Vector3 axis = direction == 0 ? ex : (direction == 2 ? ez : ey);
            // The caps reach the radius in every direction; only the segment depends on rotation.
            e = {std::fabs(axis.x) * halfSegment + radius, std::fabs(axis.y) * halfSegment + radius,
                 std::fabs(axis.z) * halfSegment + radius};
            break;
        }
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
