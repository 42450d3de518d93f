#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshDataInstance.h"
#include "engine/nav/NavMeshHit.h"

class dtNavMeshQuery;

namespace engine {

namespace detail {
struct NavUpdateJob;
}

/// The running engine's navigation system: the live mesh data and the queries over it.
/// Created on first use (Engine::Service); main thread only.
class NavMesh {
public:
    static constexpr int AllAreas = ~0;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The running engine's navigation system.
    static NavMesh& Get();

    /// Makes the data live for queries; the same data may be live under several instances.
    NavMeshDataInstance AddNavMeshData(std::shared_ptr<NavMeshData> data);
    /// Takes the data behind the instance out; an invalid instance is ignored.
    void RemoveNavMeshData(NavMeshDataInstance instance);
    bool IsLive(NavMeshDataInstance instance) const;
    int liveCount() const { return static_cast<int>(entries_.size()); }

    /// The nearest point of a polygon whose area is in `areaMask` within `maxDistance` of
    /// `sourcePosition`; false (and hit.hit false) when there is none.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);

    /// A random point of the mesh within `radius` (measured in 3D) of `center`, drawn from the
    /// shared Random: uniform over the walkable surface inside the circle around `center`.
    /// False when no walkable place lies that close (after a bounded number of draws).
    static bool RandomPointInRadius(Vector3 center, float radius, int areaMask, Vector3& point);

    // ---- back end of NavMeshBuilder ----
    void AddJob(std::shared_ptr<detail::NavUpdateJob> job);
    /// Hands finished background updates to their data; runs at the start of every frame.
    void FinishJobs();

private:
    struct Entry {
        int id;
        std::shared_ptr<NavMeshData> data;
        std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query;
        uint32_t version;
    };
    dtNavMeshQuery* QueryFor(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<detail::NavUpdateJob>> jobs_;
    int nextId_ = 0;
};

}  // namespace engine
