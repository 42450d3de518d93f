#pragma once

#include "behaviours/OnCollisionEnter2DEvent.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// Raises `Callback` with the collision whenever its object's 2D body starts touching another
/// (as OnCollisionEnter2D is told: once per pair, after the 2D step).
class ColliderProxy2D : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ColliderProxy2D"; }

    OnCollisionEnter2DEvent Callback;

    template <class V>
    void Reflect(V&) {}

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace arena
