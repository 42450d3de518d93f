/*
 * Scales a circle by the larger axis so it stays round: radius 0.5 at scale (2, -3) gives 1.5; the
 * offset scales per axis.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::set_radius(float value) {
    radius_ = value;
    ShapeChanged();
}

ColliderShape2D CircleCollider2D::Shape(Vector2 scale) const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Circle;
    s.center = {offset().x * scale.x, offset().y * scale.y};
    s.radius = std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return s;
}

}  // namespace engine
