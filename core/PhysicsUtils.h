#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace arena {

/// Rigid-body formulas.
class PhysicsUtils {
public:
    PhysicsUtils() = delete;

    /// 0.5 × the body's mass × |velocity|².
    static float KineticEnergy(const engine::Rigidbody& rb, engine::Vector3 velocity);
    /// The same with the body's current velocity.
    static float KineticEnergy(const engine::Rigidbody& rb);
};

}  // namespace arena
