#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

class dtNavMesh;

namespace engine::detail {

/// World-space triangles (x, y, z per vertex; three vertex indices per triangle).
struct NavGeometry {
    std::vector<float> vertices;
    std::vector<int> triangles;
    /// Each source's vertices (first, count): the source is a solid, not only its surface.
    std::vector<std::pair<int, int>> solids;
    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

/// The surfaces of the sources as triangles: boxes as 12, spheres and capsules as rings.
NavGeometry Triangulate(const std::vector<NavMeshBuildSource>& sources);

/// The outline of one solid seen from above (convex hull in x and z, as x, 0, z triples) and its
/// height range.
std::vector<float> Footprint(const NavGeometry& geometry, std::pair<int, int> solid, float& minY, float& maxY);

struct NavBuildOutput {
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh{nullptr, nullptr};
    int polygonCount = 0;
    std::string problem;  ///< why there is no mesh, when there is none
};

/// Voxelises the triangles inside `bounds` and builds one Detour tile of the walkable surface;
/// no mesh (and the reason) when nothing inside is walkable. Any thread.
NavBuildOutput BuildDetourMesh(const NavGeometry& geometry, const Bounds& bounds,
                               const NavMeshBuildSettings& settings);

}  // namespace engine::detail
