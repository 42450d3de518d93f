/*
 * Wraps the navigation mesh's random point query in two forms: one reports a miss as an empty
 * optional, the other builds on it, logs the miss and returns the origin.
 */
#include "game/NavMeshUtils.h"

#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/platform/Log.h"

namespace arena {

namespace {
constexpr int WALKABLE_AREA_MASK = 1;  // area 0 only
}

std::optional<engine::Vector3> NavMeshUtils::TryGetRandomPosition(engine::Vector3 point, float radius) {
    engine::Vector3 found;
    if (engine::NavMesh::RandomPointInRadius(point, radius, WALKABLE_AREA_MASK, found)) return found;
    return std::nullopt;
}

engine::Vector3 NavMeshUtils::GetRandomPosition(engine::Vector3 point, float radius) {
    if (auto found = TryGetRandomPosition(point, radius)) return *found;
    engine::Log::Warning("NavMeshUtils: no walkable place within " + std::to_string(radius) + " of (" +
                         std::to_string(point.x) + ", " + std::to_string(point.y) + ", " +
                         std::to_string(point.z) + ")");
    // The origin can also be a real hit, so a caller that must tell the two apart needs
    // TryGetRandomPosition.
    return engine::Vector3(0.0f, 0.0f, 0.0f);
}

}  // namespace arena
