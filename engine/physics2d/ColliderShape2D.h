#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// A 2D collider's shape in its body's frame, scale applied: a box of `halfExtents` or a circle
/// of `radius`, centred on `center`.
struct ColliderShape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vector2 center;
    Vector2 halfExtents;
    float radius = 0.0f;
};

}  // namespace engine
