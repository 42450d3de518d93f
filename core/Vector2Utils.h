#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace arena {

/// Plane geometry helpers.
class Vector2Utils {
public:
    Vector2Utils() = delete;

    /// The point where segment p1-p2 crosses segment p3-p4, end points included; none for
    /// parallel, collinear or degenerate segments.
    static std::optional<engine::Vector2> GetLineSegmentsIntersection(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                                                              engine::Vector2 p4);
};

}  // namespace arena
