/*
 * Turns the sphere's radius and centre into scaled geometry, and calls ShapeChanged after a radius
 * is set.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::set_radius(float value) {
    radius_ = value;
    ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry(Vector3 s) const {
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Sphere;
    g.center = Vector3::Scale(center(), s);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5.
    g.radius = std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return g;
}

}  // namespace engine
