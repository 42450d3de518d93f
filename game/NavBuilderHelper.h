#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/routine/Routine.h"

namespace engine {
class NavMeshData;
}

namespace arena {

/// Builds the walkable navigation mesh at run time from the physics colliders of chosen layers
/// inside a box (BoundsCenter, BoundsSize) and keeps exactly one such mesh live in the
/// navigation system. Logs "Sources found: <n>" whenever it collects and "Update finished <real
/// seconds>" after each background update. The mesh belongs to the running engine. Main thread.
class NavBuilderHelper {
public:
    NavBuilderHelper() = delete;

    static inline engine::Vector3 BoundsCenter{0.0f, 0.0f, 0.0f};
    /// Full size: the box reaches 256 units from its centre on every axis.
    static inline engine::Vector3 BoundsSize{512.0f, 512.0f, 512.0f};

    /// Builds from the colliders of the layers in `layerMask` (0 selects none) with the project's
    /// settings of agent type 0 and makes the result the live mesh, replacing the one before.
    static void Build(int layerMask = 0);

    /// Rebuilds the live mesh on a worker thread from the layers of the last Build, on the
    /// registry's CoroutineManager; the new mesh goes live on the main thread when done. A
    /// request while an update runs is coalesced: one more update follows, whatever the number
    /// of requests. Before any Build there is nothing to update: a warning, nothing else.
    /// Throws std::logic_error when no CoroutineManager exists.
    static void UpdateNavmeshData();

    /// Whether a background update is running (or one more is due).
    static bool IsUpdating();
    /// Background updates finished since this engine started.
    static int updatesFinished();
    /// The mesh built here, or null before the first Build.
    static std::shared_ptr<engine::NavMeshData> navMeshData();

private:
    static engine::Routine UpdateNavmeshDataAsync(int layerMask);
    static std::vector<engine::NavMeshBuildSource> GetBuildSources(int layerMask);
    static void AddNavMeshData();
};

}  // namespace arena
