/*
 * Holds a Detour mesh together with the box and settings it came from, and swaps them in one call.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourNavMesh.h>

#include <utility>

namespace engine {

NavMeshData::NavMeshData() : mesh_(nullptr, dtFreeNavMesh) {}

NavMeshData::~NavMeshData() = default;

void NavMeshData::Replace(std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh, int polygonCount,
                          const Bounds& sourceBounds, const NavMeshBuildSettings& settings) {
    // The assignment frees the old mesh, so pointers taken earlier from detourMesh() dangle.
    mesh_ = std::move(mesh);
    polygonCount_ = mesh_ ? polygonCount : 0;
    sourceBounds_ = sourceBounds;
    settings_ = settings;
    ++version_;
}

}  // namespace engine
