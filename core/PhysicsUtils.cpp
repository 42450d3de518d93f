/*
 * Computes the kinetic energy of linear motion from squared speed, which needs no square root.
 */
#include "core/PhysicsUtils.h"

namespace arena {

using namespace engine;

float PhysicsUtils::KineticEnergy(const Rigidbody& rb, Vector3 velocity) {
    return 0.5f * rb.mass() * velocity.sqrMagnitude();
}

float PhysicsUtils::KineticEnergy(const Rigidbody& rb) {
    return KineticEnergy(rb, rb.velocity());
}

}  // namespace arena
