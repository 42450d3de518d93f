#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of edge lengths `size` around `center`.
class BoxCollider : public Collider {
public:
    const char* TypeName() const override { return "BoxCollider"; }

    Vector3 size() const { return size_; }
    /// Negative edges are used by their length.
    void set_size(Vector3 value);
    ColliderGeometry Geometry(Vector3 lossyScale) const override;

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("size", size_);
        FieldRule::Require(v, size_.x >= 0.0f && size_.y >= 0.0f && size_.z >= 0.0f, "size",
                           "size must not be negative");
    }

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
