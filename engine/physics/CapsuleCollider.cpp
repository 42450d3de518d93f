/*
 * Turns a capsule's radius, height and axis into scaled geometry; accepted setter calls end in
 * ShapeChanged so the body follows.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::set_radius(float value) {
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::set_height(float value) {
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::set_direction(int value) {
    if (value < 0 || value > 2) return;
    direction_ = value;
    ShapeChanged();
}

ColliderGeometry CapsuleCollider::Geometry(Vector3 s) const {
    float ax = std::fabs(s.x), ay = std::fabs(s.y), az = std::fabs(s.z);
    float along = direction_ == 0 ? ax : (direction_ == 2 ? az : ay);
    // The larger cross scale wins, so the round section stays a circle under uneven scale.
    float across = direction_ == 0 ? std::max(ay, az)
                                   : (direction_ == 2 ? std::max(ax, ay) : std::max(ax, az));
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Capsule;
    g.center = Vector3::Scale(center(), s);
    g.direction = direction_;
    g.radius = std::fabs(radius_) * across;
    // Height includes both caps: height 2 and radius 0.5 at scale 1 leave 0.5. Height 1 with
    // radius 1 would give -0.5, so it is clamped to a sphere.
    g.halfSegment = std::max(0.0f, std::fabs(height_) * along * 0.5f - g.radius);
    return g;
}

}  // namespace engine
