#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace arena {
using namespace engine;

/// Plane geometry helpers.
class Vector2Utils {
public:
    Vector2Utils() = delete;

    /// The point where segment p1-p2 crosses segment p3-p4, end points included; none for
    /// parallel, collinear or degenerate segments.
    static std::optional<Vector2> GetLineSegmentsIntersection(Vector2 p1, Vector2 p2, Vector2 p3,
                                                              Vector2 p4);
};

}  // namespace arena
