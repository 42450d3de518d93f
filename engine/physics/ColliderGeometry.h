#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A collider's shape in its object's frame with the object's scale applied: boxes scale per
/// axis, spheres by the largest axis, capsules' radius by the larger of the two cross axes.
struct ColliderGeometry {
    enum class Shape { Box, Sphere, Capsule };

    Shape shape = Shape::Box;
    Vector3 center;            ///< offset from the object's origin along the object's axes
    Vector3 halfExtents;       ///< box
    float radius = 0.0f;       ///< sphere and capsule
    float halfSegment = 0.0f;  ///< capsule: half the distance between its end-sphere centres
    int direction = 1;         ///< capsule axis: 0 x, 1 y, 2 z

    /// The smallest distance from the centre to the surface.
    float innerRadius() const;
    /// The world axis-aligned box around the shape of an object at `position`, `rotation`.
    Bounds WorldBounds(Vector3 position, Quaternion rotation) const;
};

}  // namespace engine
