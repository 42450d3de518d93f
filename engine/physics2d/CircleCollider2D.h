#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

/// A circle of `radius` around `offset`; the larger of the object's x and y scale applies.
class CircleCollider2D : public Collider2D {
public:
    const char* TypeName() const override { return "CircleCollider2D"; }

    float radius() const { return radius_; }
    /// A negative radius is used by its length.
    void set_radius(float value);
    ColliderShape2D Shape(Vector2 scale) const override;

    template <class V>
    void Reflect(V& v) {
        Collider2D::Reflect(v);
        v("radius", radius_);
        FieldRule::Require(v, radius_ >= 0.0f, "radius", "radius must not be negative");
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
