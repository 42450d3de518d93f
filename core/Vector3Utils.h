#pragma once

#include "engine/math/Vector3.h"

namespace arena {

/// Space geometry helpers.
class Vector3Utils {
public:
    Vector3Utils() = delete;

    /// Degrees in -180..180 from v1 to v2, signed by the side of `n` on which v1 × v2 lies:
    /// atan2(n · (v1 × v2), v1 · v2) in degrees.
    static float AngleSigned(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 n);
    /// True when every component differs by at most `allowedDifference`.
    static bool Approximately(engine::Vector3 v1, engine::Vector3 v2, float allowedDifference = 0.0001f);
};

}  // namespace arena
