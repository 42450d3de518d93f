/*
 * Supplies the turning step for the inherited velocity, applied in full with no smoothing.
 */
#include "behaviours/LookAlongDirection3.h"

#include "engine/object/Transform.h"

namespace arena {

void LookAlongDirection3::UpdateVelocity() {
    if (_velocity.magnitude() >= MinVelocity) transform()->set_forward(_velocity);
}

}  // namespace arena
