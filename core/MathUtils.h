#pragma once

namespace arena {

/// Scalar helpers.
class MathUtils {
public:
    MathUtils() = delete;

    /// Moves `current` by speed × deltaTime towards `to` (down when to < current, else up) and
    /// stops at `to` instead of passing it. `from` is unused.
    static float LinearInterpolate(float current, float from, float to, float speed,
                                   float deltaTime);
};

}  // namespace arena
