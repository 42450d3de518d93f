#pragma once

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshUpdateOperation.h"

namespace engine {

/// Building navigation meshes from physics colliders, at the world origin without rotation.
class NavMeshBuilder {
public:
    /// The enabled, non-trigger colliders on active objects of the active scene and of the
    /// survive-scene-load objects whose layer is in `layerMask` and whose bounds meet `box`, in
    /// scene order; their walkable tops get `defaultArea`. Main thread.
    static std::vector<NavMeshBuildSource> CollectSources(const Bounds& box, int layerMask, int defaultArea = 0);

    /// Builds at once. Only geometry inside `box` counts; with no walkable surface the data has
    /// no polygons and the reason is logged as a warning.
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources,
                                                         const Bounds& box);

    /// Rebuilds `data` on a worker thread from these sources (copied now); the new polygons
    /// replace the old ones on the main thread when the operation turns done.
    static NavMeshUpdateOperation UpdateNavMeshDataAsync(const std::shared_ptr<NavMeshData>& data,
                                                         const NavMeshBuildSettings& settings,
                                                         std::vector<NavMeshBuildSource> sources,
                                                         const Bounds& box);
};

}  // namespace engine
