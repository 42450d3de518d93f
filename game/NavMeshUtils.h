#pragma once

#include <optional>

#include "engine/math/Vector3.h"

namespace arena {

/// Random places on the live navigation mesh, drawn from the shared seeded Random.
class NavMeshUtils {
public:
    NavMeshUtils() = delete;

    /// A point on the walkable mesh (area 0) at most `radius` from `point`; nullopt when no
    /// walkable place lies that close.
    static std::optional<engine::Vector3> TryGetRandomPosition(engine::Vector3 point, float radius);
    /// The same, with (0, 0, 0) for a miss, which is also logged as a warning naming the point
    /// and radius.
    static engine::Vector3 GetRandomPosition(engine::Vector3 point, float radius);
};

}  // namespace arena
