/*
 * Turns size and offset into a box in the body's frame: size (2, 1) at scale (-3, 1) gives half
 * extents 3 and 0.5.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::set_size(Vector2 value) {
    size_ = value;
    ShapeChanged();
}

ColliderShape2D BoxCollider2D::Shape(Vector2 scale) const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Box;
    s.center = {offset().x * scale.x, offset().y * scale.y};
    s.halfExtents = {std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f};
    return s;
}

}  // namespace engine
