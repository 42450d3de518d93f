/*
 * Turns collider shapes into a single-tile Detour mesh. Triangulate writes each source as
 * world-space triangles and records which run of vertices belongs to it. BuildDetourMesh voxelises
 * the triangles with Recast, uses each solid's Footprint to clear its inside, shrinks the walkable
 * rest by the agent's radius and traces it into polygons for Detour to pack. Nothing here reads
 * the scene, which lets a worker thread run it. A failed build returns a null mesh and the cause
 * in words.
 */
#include "engine/nav/detail/NavGeometry.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine::detail {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // poly flags are 1 << area; only area 0 exists

struct Appender {
    NavGeometry& out;
    const NavMeshBuildSource& source;
    // The center is an offset in the collider's own space, so it is added before the rotation.
    // Returns the index of the new vertex for use in Triangle and Quad.
    int Vertex(Vector3 local) {
        Vector3 w = source.position + source.rotation * (source.shape.center + local);
        out.vertices.insert(out.vertices.end(), {w.x, w.y, w.z});
        return out.vertexCount() - 1;
    }
    // wound so that (b - a) x (c - a) points out of the shape: Recast reads a walkable floor
    // from an upward normal
    void Triangle(int a, int b, int c) { out.triangles.insert(out.triangles.end(), {a, b, c}); }
    // Takes the corners in order around the face and splits it along a-c; both halves keep the
    // same winding and so face the same way.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

void AddBox(Appender& add) {
    Vector3 h = add.source.shape.halfExtents;
    // The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6 is
    // binary 110, which gives -x, +y, +z.
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = add.Vertex({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    add.Quad(v[2], v[6], v[7], v[3]);  // top
    add.Quad(v[0], v[1], v[5], v[4]);  // bottom
    add.Quad(v[0], v[2], v[3], v[1]);  // -z
    add.Quad(v[4], v[5], v[7], v[6]);  // +z
    add.Quad(v[0], v[4], v[6], v[2]);  // -x
    add.Quad(v[1], v[3], v[7], v[5]);  // +x
}

// A sphere (halfSegment 0) or capsule along its axis as latitude rings.
void AddRounded(Appender& add) {
    const ColliderGeometry& g = add.source.shape;
    constexpr int kSlices = 12;
    constexpr int kStacks = 8;  // even, so the equator ring can be doubled for a capsule
    auto axisPoint = [&](float along, float a, float b) {
        Vector3 p;
        // Indexing from p.x relies on x, y and z lying one after another in Vector3.
        float* c = &p.x;
        int axis = std::clamp(g.direction, 0, 2);
        c[axis] = along;
        // The other two axes follow in cyclic order, which keeps the handedness the same for all
        // three directions, so the one winding used below faces outward for each of them.
        c[(axis + 1) % 3] = a;
        c[(axis + 2) % 3] = b;
        return p;
    };
    std::vector<int> rings;
    int ringCount = 0;
    for (int s = 0; s <= kStacks; ++s) {
        float phi = Mathf::PI * static_cast<float>(s) / kStacks;
        float y = std::cos(phi) * g.radius;
        float r = std::sin(phi) * g.radius;
        // A capsule gets its equator ring twice, and the band between the two copies becomes the
        // cylinder. A sphere has 9 rings, a capsule 10.
        int copies = (g.halfSegment > 0.0f && s == kStacks / 2) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            // The upper half and the first equator copy move up the axis, the rest down. With
            // radius 0.5 and halfSegment 0.5 the poles lie at 1 and -1 and the equator copies at
            // 0.5 and -0.5.
            float shift = g.halfSegment > 0.0f ? (s < kStacks / 2 || (s == kStacks / 2 && copy == 0) ? g.halfSegment : -g.halfSegment) : 0.0f;
            for (int i = 0; i < kSlices; ++i) {
                float theta = 2.0f * Mathf::PI * static_cast<float>(i) / kSlices;
                rings.push_back(add.Vertex(axisPoint(y + shift, r * std::cos(theta), r * std::sin(theta))));
            }
            ++ringCount;
        }
    }
    for (int ring = 0; ring + 1 < ringCount; ++ring) {
        for (int i = 0; i < kSlices; ++i) {
            // Wraps from slice 11 to slice 0 to close the ring.
            int j = (i + 1) % kSlices;
            int a = rings[ring * kSlices + i], b = rings[ring * kSlices + j];
            int c = rings[(ring + 1) * kSlices + j], d = rings[(ring + 1) * kSlices + i];
            add.Quad(a, d, c, b);
        }
    }
}

}  // namespace

// The outline of a solid seen from above (convex hull in x and z, counter-clockwise).
std::vector<float> Footprint(const NavGeometry& geometry, std::pair<int, int> solid, float& minY, float& maxY) {
    struct P {
        float x, z;
    };
    std::vector<P> points;
    minY = std::numeric_limits<float>::max();
    maxY = std::numeric_limits<float>::lowest();
    for (int i = solid.first; i < solid.first + solid.second; ++i) {
        const float* v = &geometry.vertices[static_cast<size_t>(i) * 3];
        points.push_back({v[0], v[2]});
        minY = std::min(minY, v[1]);
        maxY = std::max(maxY, v[1]);
    }
    // The hull is built as a monotone chain, which needs the points ordered by x and then by z.
    std::sort(points.begin(), points.end(), [](P a, P b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](P o, P a, P b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<P> hull(points.size() * 2);
    size_t k = 0;
    // First the lower chain. Popping on <= 0 drops right turns, points on a straight edge and
    // duplicates, so an upright box's eight vertices, which coincide in pairs from above, end as
    // four corners.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain runs back over the points; t stops it from popping the finished lower chain.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The upper chain ends on the starting point, so the repeated last entry is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> outline;
    for (P p : hull) outline.insert(outline.end(), {p.x, 0.0f, p.z});
    return outline;
}

NavGeometry Triangulate(const std::vector<NavMeshBuildSource>& sources) {
    NavGeometry out;
    for (const NavMeshBuildSource& source : sources) {
        // Taken before the shape is appended: a box followed by a sphere gives the runs {0, 8} and
        // {8, 108}.
        int first = out.vertexCount();
        Appender add{out, source};
        if (source.shape.shape == ColliderGeometry::Shape::Box) {
            AddBox(add);
        } else {
            AddRounded(add);
        }
        out.solids.push_back({first, out.vertexCount() - first});
    }
    return out;
}

// Each early return leaves the mesh null and sets problem; the mesh is filled in only at the very
// end.
NavBuildOutput BuildDetourMesh(const NavGeometry& geometry, const Bounds& bounds,
                               const NavMeshBuildSettings& settings) {
    NavBuildOutput result;
    result.mesh = std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)>(nullptr, dtFreeNavMesh);
    if (geometry.triangleCount() == 0) {
        result.problem = "no geometry";
        return result;
    }

    // the grid covers the geometry where it lies inside the box, not the whole box
    float bmin[3], bmax[3];
    rcCalcBounds(geometry.vertices.data(), geometry.vertexCount(), bmin, bmax);
    Vector3 boxMin = bounds.min(), boxMax = bounds.max();
    const float lo[3] = {boxMin.x, boxMin.y, boxMin.z}, hi[3] = {boxMax.x, boxMax.y, boxMax.z};
    // Geometry from -10 to 10 in a box from -5 to 20 gives a grid from -5 to 10. The >= also
    // refuses geometry that merely touches the box or has no thickness along an axis.
    for (int i = 0; i < 3; ++i) {
        bmin[i] = std::max(bmin[i], lo[i]);
        bmax[i] = std::min(bmax[i], hi[i]);
        if (bmin[i] >= bmax[i]) {
            result.problem = "no geometry inside the box";
            return result;
        }
    }

    rcConfig cfg{};
    cfg.cs = settings.voxelSize;
    cfg.ch = settings.voxelSize * 0.5f;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Recast counts in cells. Height and radius round up and climb rounds down, so rounding never
    // favours the agent. With the default settings the cell height is about 0.083, giving a height
    // of 24 cells, a climb of 4 (from 4.8) and a radius of 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells as well: 2 square units with a voxel size of 0.5 make 2 / 0.25 =
    // 8 cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    // Six is the most vertices Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // the agent stands on top of the highest floor: leave it room above the box's geometry
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    // Owns Recast's intermediate results so that every return below frees them. The Detour
    // parameters point into them, so they must live until the tile data has been created.
    struct Scratch {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Scratch() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } s;

    if (!rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        result.problem = "the voxel grid could not be made";
        return result;
    }
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still voxelised, so they block the way.
    std::vector<unsigned char> areas(static_cast<size_t>(geometry.triangleCount()), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), geometry.vertexCount(),
                            geometry.triangles.data(), geometry.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.vertexCount(), geometry.triangles.data(),
                              areas.data(), geometry.triangleCount(), *s.solid, cfg.walkableClimb)) {
        result.problem = "the geometry could not be voxelised";
        return result;
    }
    // The order matters: this filter makes low steps walkable again and would undo the ledge
    // filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.chf)) {
        result.problem = "the walkable surface could not be traced";
        return result;
    }
    // colliders are solids: the voxels only hold their surfaces, so a floor inside a crate
    // with room above it would read as walkable. Each solid's inside is cleared up to just
    // below its top, which stays walkable; erosion then keeps the agent's radius off it.
    for (std::pair<int, int> solid : geometry.solids) {
        float minY = 0.0f, maxY = 0.0f;
        std::vector<float> outline = Footprint(geometry, solid, minY, maxY);
        // Fewer than three corners enclose no area, as with a box of zero width, whose outline is
        // two points or 6 floats.
        if (outline.size() < 9) continue;
        // A crate from 0 to 1 with a cell height of 0.25 is cleared from -0.25 to 0.5: the floor
        // level with its base goes, the top stays.
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), minY - cfg.ch,
                             maxY - 2.0f * cfg.ch, RC_NULL_AREA, *s.chf);
    }
    // Each step works on the result of the one before, and || stops at the first failure. The
    // regions need the distance field, which must be computed after the erosion. The border size
    // is 0 because the single tile has no neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf) || !rcBuildDistanceField(&ctx, *s.chf) ||
        !rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset) ||
        !rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.dmesh)) {
        result.problem = "the walkable surface could not be traced";
        return result;
    }
    // Recast can succeed and still leave nothing, for instance when erosion or the minimum region
    // area removes every island.
    if (s.pmesh->npolys == 0) {
        result.problem = "no walkable surface";
        return result;
    }
    for (int i = 0; i < s.pmesh->npolys; ++i) {
        // Recast's walkable area becomes area 0, so that 1 << area is 1 and agrees with the flag
        // set below.
        if (s.pmesh->areas[i] == RC_WALKABLE_AREA) s.pmesh->areas[i] = 0;
        s.pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = s.pmesh->verts;
    params.vertCount = s.pmesh->nverts;
    params.polys = s.pmesh->polys;
    params.polyAreas = s.pmesh->areas;
    params.polyFlags = s.pmesh->flags;
    params.polyCount = s.pmesh->npolys;
    params.nvp = s.pmesh->nvp;
    params.detailMeshes = s.dmesh->meshes;
    params.detailVerts = s.dmesh->verts;
    params.detailVertsCount = s.dmesh->nverts;
    params.detailTris = s.dmesh->tris;
    params.detailTriCount = s.dmesh->ntris;
    // Detour takes these three in world units, so they come from the settings and not from the
    // cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    // The polygon vertices are whole cells counted from this corner, so the bounds, cs and ch must
    // be those of the Recast mesh.
    rcVcopy(params.bmin, s.pmesh->bmin);
    rcVcopy(params.bmax, s.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Copies everything into one newly allocated block, after which the Recast results are no
    // longer needed.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        result.problem = "the mesh is too large for one tile";
        return result;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds; if it fails, the block
    // has to be freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        result.problem = "the mesh could not be set up";
        return result;
    }
    result.mesh.reset(mesh);
    result.polygonCount = s.pmesh->npolys;
    return result;
}

}  // namespace engine::detail
