#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` around `center`.
class SphereCollider : public Collider {
public:
    const char* TypeName() const override { return "SphereCollider"; }

    float radius() const { return radius_; }
    /// A negative radius is used by its length.
    void set_radius(float value);
    ColliderGeometry Geometry(Vector3 lossyScale) const override;

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("radius", radius_);
        FieldRule::Require(v, radius_ >= 0.0f, "radius", "radius must not be negative");
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
