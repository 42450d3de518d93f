#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around `center` along axis `direction` (0 x, 1 y, 2 z): `height` is its full length
/// end to end, at least twice `radius` (a shorter one is a sphere).
class CapsuleCollider : public Collider {
public:
    const char* TypeName() const override { return "CapsuleCollider"; }

    float radius() const { return radius_; }
    void set_radius(float value);
    float height() const { return height_; }
    void set_height(float value);
    int direction() const { return direction_; }
    /// Values outside 0..2 are ignored.
    void set_direction(int value);
    ColliderGeometry Geometry(Vector3 lossyScale) const override;

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
        FieldRule::Require(v, radius_ >= 0.0f, "radius", "radius must not be negative");
        FieldRule::Require(v, height_ >= 0.0f, "height", "height must not be negative");
        FieldRule::Require(v, direction_ >= 0 && direction_ <= 2, "direction",
                           "direction must be 0 (x), 1 (y) or 2 (z)");
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
