#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/physics/Rigidbody.h"

namespace arena {

/// Keeps a body afloat below a water line: every physics step in which its object's world
/// height is at most `height`, the Rigidbody on its object gets the continuous forces world up ×
/// `buoyancy_force` and then -velocity × `water_viscosity` (a drag that calms it in the water).
/// Without a Rigidbody it does nothing.
class FloatWater : public engine::Behaviour {
public:
    const char* TypeName() const override { return "FloatWater"; }

    float buoyancy_force = 1.0f;
    float water_viscosity = 5.0f;
    float height = -2.0f;

    template <class V>
    void Reflect(V& v) {
        v("buoyancy_force", buoyancy_force);
        v("water_viscosity", water_viscosity);
        v("height", height);
    }

protected:
    void FixedUpdate() override;

private:
    engine::Handle<engine::Rigidbody> body_;
};

}  // namespace arena
