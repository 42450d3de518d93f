#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"

class dtNavMesh;

namespace engine {

/// A built navigation mesh: the polygons, the box it was built in and the settings it was built
/// with. Made by NavMeshBuilder; queried once added to the NavMesh system. An update replaces
/// the polygons in place (on the main thread) and bumps the version.
class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const Bounds& sourceBounds() const { return sourceBounds_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    /// Walkable polygons; 0 when no walkable floor was found.
    int polygonCount() const { return polygonCount_; }
    /// Changes with every rebuild, so queries know to start afresh.
    uint32_t version() const { return version_; }

    /// The Detour mesh, or null when nothing is walkable (back end of the queries).
    dtNavMesh* detourMesh() const { return mesh_.get(); }
    /// Replaces the polygons (main thread).
    void Replace(std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh, int polygonCount,
                 const Bounds& sourceBounds, const NavMeshBuildSettings& settings);

private:
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
    int polygonCount_ = 0;
    Bounds sourceBounds_;
    NavMeshBuildSettings settings_;
    uint32_t version_ = 0;
};

}  // namespace engine
