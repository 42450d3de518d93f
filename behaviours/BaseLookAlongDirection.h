#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// Measures its object's world velocity from how far it moved in each physics step and hands
/// it to UpdateVelocity (which does nothing here; the subclasses turn the object). When enabled
/// it remembers the position and runs one step at once, which measures zero velocity; then it
/// runs one per physics step: `_velocity` = (position - `_previous`) / fixed step, `_previous` =
/// position, UpdateVelocity.
class BaseLookAlongDirection : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BaseLookAlongDirection"; }

    /// Velocities shorter than this leave the object's facing alone (in the subclasses).
    float MinVelocity = 0.01f;
    engine::Vector3 _previous;
    engine::Vector3 _velocity;

    template <class V>
    void Reflect(V& v) {
        v("MinVelocity", MinVelocity);
        v("_previous", _previous);
        v("_velocity", _velocity);
    }

protected:
    void OnEnable() override;
    void FixedUpdate() override;
    virtual void UpdateVelocity() {}

private:
    void Measure();
};

}  // namespace arena
