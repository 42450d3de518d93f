// The navigation mesh of the largest arena (100 x 100 floor, four walls and the level with the
// most obstacles) built through NavBuilderHelper against the same triangles fed to Recast and
// Detour by hand, and one random point near a place drawn through NavMeshUtils against the same
// draws made with Detour's queries directly. Both sides run interleaved in one benchmark so they
// share clock and cache conditions; "ratio" is engine time over direct time.

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/detail/NavGeometry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/Layers.h"
#include "game/NavBuilderHelper.h"
#include "game/NavMeshUtils.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Each layer number becomes one bit, so the mask admits three layers. The same mask goes to
// CollectSources and to each NavBuilderHelper::Build call, which keeps both sides on the same
// selection of geometry.
constexpr int ARENA_MASK = (1 << arena::Layers::DEFAULT) | (1 << arena::Layers::GROUND) | (1 << arena::Layers::BORDER);

/// An engine holding the arena: the floor scaled to the 100 x 100 level size, the four walls
/// and Level06 (eight obstacles, the most of any level).
struct Arena {
    // The engine is created in the initializer list because the component registration and scene
    // loading below need it to exist.
    Arena() : engine(std::make_unique<Engine>()) {
        Log::SetStderrEnabled(false);  // "Sources found: " on every build
        arena::RegisterGameComponents();
        SceneLoader::Build(Json::parse(R"([
          {"template": "Prefabs/Arena/Floor", "name": "Floor", "scale": [10, 1, 10]},
          {"template": "Prefabs/Arena/Wall", "name": "BorderNorth", "position": [0, 1, 50.5], "scale": [102, 2, 1]},
          {"template": "Prefabs/Arena/Wall", "name": "BorderSouth", "position": [0, 1, -50.5], "scale": [102, 2, 1]},
          {"template": "Prefabs/Arena/Wall", "name": "BorderEast", "position": [50.5, 1, 0], "scale": [1, 2, 100]},
          {"template": "Prefabs/Arena/Wall", "name": "BorderWest", "position": [-50.5, 1, 0], "scale": [1, 2, 100]},
          {"template": "Prefabs/Levels/Level06", "name": "LevelContainer"}
        ])"),
                           "nav bench", nullptr, true);
        box = Bounds(arena::NavBuilderHelper::BoundsCenter, arena::NavBuilderHelper::BoundsSize);
        settings = NavMeshBuildSettings::GetSettingsByID(0);
        // Collecting and triangulating happen once here, outside the timed loops, so the direct
        // side's time covers the Recast and Detour work but not the gathering of triangles.
        geometry = detail::Triangulate(NavMeshBuilder::CollectSources(box, ARENA_MASK));
    }
    // The destructor body runs before the members are destroyed, so stderr logging is already back
    // on while the engine shuts down.
    ~Arena() { Log::SetStderrEnabled(true); }

    std::unique_ptr<Engine> engine;
    Bounds box;
    NavMeshBuildSettings settings;
    detail::NavGeometry geometry;
};

// Sole owner of a Detour mesh, passed around by unique_ptr so that the mesh is freed once.
// dtFreeNavMesh accepts null, so an instance whose mesh was never created can still be destroyed.
struct DetourMesh {
    dtNavMesh* mesh = nullptr;
    int polygons = 0;
    ~DetourMesh() { dtFreeNavMesh(mesh); }
};

// Recast's solo-mesh pipeline by hand, with the same configuration and solid marking as ours.
std::unique_ptr<DetourMesh> DirectBuild(const Arena& a) {
    const detail::NavGeometry& g = a.geometry;
    const NavMeshBuildSettings& st = a.settings;
    float bmin[3], bmax[3];
    rcCalcBounds(g.vertices.data(), g.vertexCount(), bmin, bmax);
    Vector3 lo = a.box.min(), hi = a.box.max();
    // The grid covers the overlap of the geometry's bounds and the build box: the larger minimum
    // and the smaller maximum on each axis.
    bmin[0] = std::max(bmin[0], lo.x), bmin[1] = std::max(bmin[1], lo.y), bmin[2] = std::max(bmin[2], lo.z);
    bmax[0] = std::min(bmax[0], hi.x), bmax[1] = std::min(bmax[1], hi.y), bmax[2] = std::min(bmax[2], hi.z);

    rcConfig cfg{};
    cfg.cs = st.voxelSize;
    // Recast works in whole cells, so world lengths are divided by cs horizontally and by ch
    // vertically. A voxelSize of 0.25 would give a ch of 0.125.
    cfg.ch = st.voxelSize * 0.5f;
    cfg.walkableSlopeAngle = st.agentSlope;
    // Height and radius round up and climb rounds down, so rounding never grants the agent a
    // tighter gap or a higher step. With ch 0.125, a height of 1.8 becomes ceil(14.4) = 15 cells
    // and a climb of 0.4 becomes floor(3.2) = 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits are counted in cells of area cs * cs. With cs 0.25, the merge limit of 20
    // square units below is 20 / 0.0625 = 320 cells.
    cfg.minRegionArea = static_cast<int>(st.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Rasterization clips triangles to these bounds. The extra agent height keeps geometry just
    // above the clipped top in the grid, where it still counts against headroom. It has to be
    // added before rcCreateHeightfield takes the bounds.
    cfg.bmax[1] += st.agentHeight;
    // Here cfg.height is the number of cells along z, not a vertical size.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Passing false turns off Recast's logging and its internal timers, so neither adds to the
    // measured time.
    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Zero is RC_NULL_AREA. rcMarkWalkableTriangles only writes the triangles that are flat
    // enough, so the rest must start out as unwalkable.
    std::vector<unsigned char> areas(static_cast<size_t>(g.triangleCount()), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.vertexCount(), g.triangles.data(),
                            g.triangleCount(), areas.data());
    rcRasterizeTriangles(&ctx, g.vertices.data(), g.vertexCount(), g.triangles.data(), areas.data(),
                         g.triangleCount(), *solid, cfg.walkableClimb);
    // The order matters: this filter can make a low obstacle's top walkable again, and the next
    // two then remove ledges and spans without enough headroom from that result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // Solids are cut out of the compact field before erosion, so the agent radius is also kept
    // clear around them. Lowering the top by two cells leaves the surface on top of a solid
    // outside the marked range, while the inside becomes unwalkable.
    for (auto s : g.solids) {
        float minY = 0, maxY = 0;
        std::vector<float> outline = detail::Footprint(g, s, minY, maxY);
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), minY - cfg.ch,
                             maxY - 2.0f * cfg.ch, RC_NULL_AREA, *chf);
    }
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // rcBuildRegions grows its regions from the distance field, so the field must be built first,
    // and after erosion has settled which cells are walkable. The 0 passed there is the border
    // size, since a single tile has no neighbours to overlap.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    // The detail mesh samples its heights from the compact field, so chf has to stay alive up to
    // this call.
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // rcBuildPolyMesh leaves the flags at zero, and a dtQueryFilter rejects a polygon without an
    // included flag. Bit 0 is also the one the query functions below ask for.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Unlike the rcConfig fields of the same names, these three are in world units, so the
    // settings go in unconverted.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    auto out = std::make_unique<DetourMesh>();
    // On failure, for example when no polygons came out, out->mesh stays null and the check at the
    // end throws.
    if (dtCreateNavMeshData(&params, &data, &size)) {
        out->mesh = dtAllocNavMesh();
        // DT_TILE_FREE_DATA hands the buffer to the mesh, which releases it in dtFreeNavMesh, so
        // data must not be freed here.
        out->mesh->init(data, size, DT_TILE_FREE_DATA);
        out->polygons = pmesh->npolys;
    }
    // The tile data is a separate copy, so the intermediates can go now. Freeing them ahead of the
    // throw keeps a failed build from leaking them.
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!out->mesh) throw std::runtime_error("the direct build made no mesh");
    return out;
}

void BM_BuildArenaMeshEngineVsDirect(benchmark::State& state) {
    Arena a;
    Clock::duration engineTime{}, directTime{};
    int enginePolygons = 0, directPolygons = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        arena::NavBuilderHelper::Build(ARENA_MASK);
        auto t1 = Clock::now();
        auto direct = DirectBuild(a);
        auto t2 = Clock::now();
        // The times are added up after t2, and direct is destroyed at the end of the iteration, so
        // neither the bookkeeping nor freeing the direct mesh is measured.
        engineTime += t1 - t0;
        directTime += t2 - t1;
        enginePolygons = arena::NavBuilderHelper::navMeshData()->polygonCount();
        directPolygons = direct->polygons;
    }
    double n = static_cast<double>(state.iterations());
    double engineMs = std::chrono::duration<double, std::milli>(engineTime).count() / n;
    double directMs = std::chrono::duration<double, std::milli>(directTime).count() / n;
    state.counters["engine_ms"] = engineMs;
    state.counters["direct_ms"] = directMs;
    state.counters["ratio"] = engineMs / directMs;
    // Both counts come from the last iteration. Comparing them shows whether the two pipelines
    // still produce equally detailed meshes, without which the ratio means little.
    state.counters["polygons"] = enginePolygons;
    state.counters["direct_polygons"] = directPolygons;
}
BENCHMARK(BM_BuildArenaMeshEngineVsDirect)->Unit(benchmark::kMillisecond)->Iterations(20);

// Places the queries go around: open floor, next to an obstacle ring, a corner by the walls.
const Vector3 kCenters[] = {{0, 0, 0}, {30, 0, 10}, {-45, 0, -45}, {20, 0, -30}};
// Serves as the radius of the drawn disc, the vertical search reach and the limit for accepting a
// point.
constexpr float kRadius = 5.0f;

// Detour expects random numbers in [0, 1), so a draw of exactly 1 is lowered to the largest float
// below it.
float Random01() {
    return std::min(Random::value(), 0.99999994f);
}

/// The same draws as NavMesh::RandomPointInRadius, made on Detour's query directly.
bool DirectRandomPoint(dtNavMeshQuery& query, float cell, Vector3 center, Vector3& out) {
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    for (int i = 0; i < 24; ++i) {
        // The 2D draw lies in the ground plane, its y becoming world z: around {30, 0, 10}, a draw
        // of (3, -2) probes (33, 0, 8).
        Vector2 d = Random::insideUnitCircle() * kRadius;
        const float p[3] = {center.x + d.x, center.y, center.z + d.y};
        // The search reaches one cell sideways but a full radius up and down, so the probe finds
        // ground at another height without snapping far across the floor.
        const float extents[3] = {cell, kRadius, cell};
        dtPolyRef ref = 0;
        float nearest[3];
        bool over = false;
        // A successful status can still come with a zero ref when nothing is in reach. Requiring
        // over discards probes beside the mesh, which would otherwise pile up along its edges.
        if (dtStatusFailed(query.findNearestPoly(p, extents, &filter, &ref, nearest, &over)) || !ref || !over) continue;
        Vector3 q(nearest[0], nearest[1], nearest[2]);
        // The distance includes height: a point 4 across and 4 up is about 5.66 away, so it is
        // drawn again.
        if (Vector3::Distance(q, center) <= kRadius) {
            out = q;
            return true;
        }
    }
    return false;
}

/// Detour's own circle walk, drawn again while its point falls outside the radius.
bool DetourCircleRandomPoint(dtNavMeshQuery& query, Vector3 center, Vector3& out) {
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    const float c[3] = {center.x, center.y, center.z};
    // Only a starting polygon near the centre is needed here, so the search box spans the full
    // radius in every direction.
    const float extents[3] = {kRadius, kRadius, kRadius};
    dtPolyRef start = 0;
    float nearest[3];
    if (dtStatusFailed(query.findNearestPoly(c, extents, &filter, &start, nearest)) || !start) return false;
    for (int i = 0; i < 64; ++i) {
        dtPolyRef ref = 0;
        float p[3];
        // Detour picks among the polygons touching the circle, not within the circle itself, so a
        // point can land outside it. That costs a retry, whereas a failed status ends the search
        // at once.
        if (dtStatusFailed(query.findRandomPointAroundCircle(start, c, kRadius, &filter, Random01, &ref, p))) return false;
        Vector3 q(p[0], p[1], p[2]);
        if (Vector3::Distance(q, center) <= kRadius) {
            out = q;
            return true;
        }
    }
    return false;
}

void BM_RandomPointEngineVsDirect(benchmark::State& state) {
    Arena a;
    arena::NavBuilderHelper::Build(ARENA_MASK);
    // the direct side queries the very mesh the engine built
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The query borrows the mesh from the engine's navigation data, so the build above must come
    // first and no rebuild may happen while the query is in use. 2048 is the limit on its search
    // nodes.
    query->init(arena::NavBuilderHelper::navMeshData()->detourMesh(), 2048);
    const float cell = a.settings.voxelSize;
    // A fixed seed makes runs repeatable. The three methods draw from one shared stream, so within
    // an iteration they try different points.
    Random::InitState(3);
    Clock::duration engineTime{}, directTime{}, circleTime{};
    long long misses = 0, circleMisses = 0;
    size_t k = 0;
    for (auto _ : state) {
        // The centres take turns, so the 20000 iterations give each of the four places 5000
        // rounds.
        Vector3 center = kCenters[k++ % std::size(kCenters)];
        Vector3 p;
        auto t0 = Clock::now();
        auto found = arena::NavMeshUtils::TryGetRandomPosition(center, kRadius);
        auto t1 = Clock::now();
        bool direct = DirectRandomPoint(*query, cell, center, p);
        auto t2 = Clock::now();
        bool circle = DetourCircleRandomPoint(*query, center, p);
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(found);
        // An iteration counts as one miss even when both the engine and the direct draw fail.
        misses += !found || !direct;
        circleMisses += !circle;
        engineTime += t1 - t0;
        directTime += t2 - t1;
        circleTime += t3 - t2;
    }
    // This frees the query only; the mesh still belongs to the engine's data.
    dtFreeNavMeshQuery(query);
    double n = static_cast<double>(state.iterations());
    double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    double directUs = std::chrono::duration<double, std::micro>(directTime).count() / n;
    double circleUs = std::chrono::duration<double, std::micro>(circleTime).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["direct_us"] = directUs;
    state.counters["ratio"] = engineUs / directUs;
    state.counters["detour_circle_us"] = circleUs;
    state.counters["ratio_to_detour_circle"] = engineUs / circleUs;
    state.counters["misses"] = static_cast<double>(misses);
    state.counters["detour_circle_misses"] = static_cast<double>(circleMisses);
}
BENCHMARK(BM_RandomPointEngineVsDirect)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
