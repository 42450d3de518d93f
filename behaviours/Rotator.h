#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/FieldRule.h"

namespace arena {

/// Turns its object by `Rotation` degrees (Euler, about its own axes, after its current
/// rotation) every `Time` seconds of game time, a little every frame. `Time` must not be 0
/// (a load error in files; set in code, the object does not turn); a negative `Time` turns the
/// other way.
class Rotator : public engine::Behaviour {
public:
    const char* TypeName() const override { return "Rotator"; }

    engine::Vector3 Rotation{0.0f, 10.0f, 0.0f};
    float Time = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v("Rotation", Rotation);
        v("Time", Time);
        engine::FieldRule::Require(v, Time != 0.0f, "Time", "Time must not be 0 (the seconds per Rotation)");
    }

protected:
    void Update() override;
};

}  // namespace arena
