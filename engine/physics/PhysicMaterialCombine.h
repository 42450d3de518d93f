#pragma once

namespace engine {

/// How the friction or bounciness of two touching colliders combine. When the two colliders ask
/// for different modes, the one listed later here wins (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine {
    Average = 0,
    Multiply = 1,
    Minimum = 2,
    Maximum = 3,
};

}  // namespace engine
