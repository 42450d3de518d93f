#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

/// A rectangle of `size` around `offset`, turned with its object.
class BoxCollider2D : public Collider2D {
public:
    const char* TypeName() const override { return "BoxCollider2D"; }

    Vector2 size() const { return size_; }
    /// A negative side is used by its length.
    void set_size(Vector2 value);
    ColliderShape2D Shape(Vector2 scale) const override;

    template <class V>
    void Reflect(V& v) {
        Collider2D::Reflect(v);
        v("size", size_);
        FieldRule::Require(v, size_.x >= 0.0f && size_.y >= 0.0f, "size",
                           "size must not be negative");
    }

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
