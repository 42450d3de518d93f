#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/physics/Rigidbody.h"

namespace arena {

/// Keeps a body's velocity from before the latest contact: when created it takes the Rigidbody
/// on its object, or else the first one below it; every physics step (before the simulation
/// runs, so before that step's contacts change it) it stores the body's velocity.
class RigidBodyVelocityHelper : public engine::Behaviour {
public:
    const char* TypeName() const override { return "RigidBodyVelocityHelper"; }

    engine::Vector3 _prevVelocity;
    engine::Handle<engine::Rigidbody> _rigidBody;

    /// The velocity stored at the latest physics step (zero before the first, or without a body).
    engine::Vector3 PrevVelocity() const { return _prevVelocity; }

    template <class V>
    void Reflect(V& v) {
        v("_prevVelocity", _prevVelocity);
        v("_rigidBody", _rigidBody);
    }

protected:
    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace arena
