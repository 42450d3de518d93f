/*
 * Takes velocity from successive positions, so movement of any origin counts.
 */
#include "behaviours/BaseLookAlongDirection.h"

#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace arena {

void BaseLookAlongDirection::OnEnable() {
    _previous = transform()->position();
    Measure();
}

void BaseLookAlongDirection::FixedUpdate() { Measure(); }

void BaseLookAlongDirection::Measure() {
    const engine::Vector3 position = transform()->position();
    const float step = engine::Time::fixedDeltaTime();
    // A step of zero gives zero velocity instead of a division by zero; moving 0.1 in a 0.02 step
    // gives 5.
    _velocity = step > 0.0f ? (position - _previous) / step : engine::Vector3::zero();
    _previous = position;
    UpdateVelocity();
}

}  // namespace arena
