#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace arena {

/// Every frame, while `rigidbody` is set and its speed is at least `minVelocity`, sets its
/// object's rotation about z to the signed angle from (0, 1) to the body's velocity (the x and y
/// rotations kept).
class LookAlongVelocity : public engine::Behaviour {
public:
    const char* TypeName() const override { return "LookAlongVelocity"; }

    float minVelocity = 0.01f;
    engine::Handle<engine::Rigidbody2D> rigidbody;

    template <class V>
    void Reflect(V& v) {
        v("minVelocity", minVelocity);
        v("rigidbody", rigidbody);
    }

protected:
    void Update() override;
};

}  // namespace arena
