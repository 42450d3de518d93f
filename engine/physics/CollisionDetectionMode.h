#pragma once

namespace engine {

/// How a dynamic body guards against passing through thin obstacles at speed. Discrete bodies
/// still sweep during the steps in which MovePosition drives them.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

}  // namespace engine
