#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace arena {
using namespace engine;

/// Rigid-body formulas.
class PhysicsUtils {
public:
    PhysicsUtils() = delete;

    /// 0.5 × the body's mass × |velocity|².
    static float KineticEnergy(const Rigidbody& rb, Vector3 velocity);
    /// The same with the body's current velocity.
    static float KineticEnergy(const Rigidbody& rb);
};

}  // namespace arena
