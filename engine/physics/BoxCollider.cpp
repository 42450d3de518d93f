/*
 * Turns a box's edge lengths into scaled geometry and reports size changes so the body is rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::set_size(Vector3 value) {
    size_ = value;
    ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry(Vector3 s) const {
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Box;
    g.center = Vector3::Scale(center(), s);
    // Absolute values keep a mirrored scale from giving negative extents: size 2 at scale -3 gives
    // 3.
    g.halfExtents = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f,
                     std::fabs(size_.z * s.z) * 0.5f};
    return g;
}

}  // namespace engine
