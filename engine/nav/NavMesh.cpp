/*
 * Keeps the navigation meshes added to a world and answers position queries on them through
 * Detour. Each added data object becomes an entry with its own query object, which QueryFor
 * creates on demand and rebuilds when the data's version changes. Background builds are registered
 * as jobs; a hook in the input phase picks up computed ones and hands their mesh to the target
 * data. The static query functions fetch the world's instance and go through the entries in order.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <utility>

#include "engine/object/World.h"
#include "engine/nav/detail/NavUpdateJob.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kDiscDraws = 24;
constexpr int kCircleDraws = 24;

// Detour wants [0, 1); the shared generator may return 1 itself
float SharedRandom01() {
    // The constant is the largest float below 1.
    return std::min(Random::value(), 0.99999994f);
}

dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    // polygons carry 1 << area as their flags
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

NavMesh::NavMesh() {
    // Finished builds are thus installed at one fixed point in the frame.
    World::Current().AddHook(LoopPhase::Input, 0, [this] { FinishJobs(); });
}

NavMesh::~NavMesh() {
    // Workers still running are waited for: destroying a joinable std::thread would end the
    // program.
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
}

NavMesh& NavMesh::Get() {
    return World::Current().Service<NavMesh>();
}

bool NavMeshDataInstance::valid() const {
    // The world is tested before Get(), which goes through the current world.
    return id != 0 && World::CurrentOrNull() && NavMesh::Get().IsLive(*this);
}

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
    if (!data) return {};
    // The query starts empty, so version 0 plays no part until QueryFor has built one.
    Entry entry{++nextId_, std::move(data), {nullptr, dtFreeNavMeshQuery}, 0};
    entries_.push_back(std::move(entry));
    return {nextId_};
}

void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.id == instance.id; }),
                   entries_.end());
}

bool NavMesh::IsLive(NavMeshDataInstance instance) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == instance.id; });
}

dtNavMeshQuery* NavMesh::QueryFor(Entry& entry) {
    dtNavMesh* mesh = entry.data->detourMesh();
    if (!mesh) return nullptr;
    // A query is bound to the mesh it was initialized with, so a changed version needs a new one;
    // a matching version reuses the old.
    if (!entry.query || entry.version != entry.data->version()) {
        entry.query.reset(dtAllocNavMeshQuery());
        if (!entry.query || dtStatusFailed(entry.query->init(mesh, kQueryNodes))) {
            entry.query.reset();
            return nullptr;
        }
        entry.version = entry.data->version();
    }
    return entry.query.get();
}

void NavMesh::AddJob(std::shared_ptr<detail::NavUpdateJob> job) {
    jobs_.push_back(std::move(job));
}

void NavMesh::FinishJobs() {
    if (jobs_.empty()) return;
    std::vector<std::shared_ptr<detail::NavUpdateJob>> finished;
    for (auto& job : jobs_)
        if (job->computed.load(std::memory_order_acquire)) finished.push_back(job);
    if (finished.empty()) return;
    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                               [](const auto& job) { return job->computed.load(std::memory_order_acquire); }),
                jobs_.end());
    for (auto& job : finished) {
        job->worker.join();
        // target is a weak reference: if the data is gone the result is dropped, yet the job still
        // counts as done.
        if (auto data = job->target.lock()) {
            if (!job->output.mesh)
                Log::Warning("NavMeshBuilder: no walkable surface in the box (" + job->output.problem + ")");
            data->Replace(std::move(job->output.mesh), job->output.polygonCount, job->box, job->settings);
        }
        job->done = true;
    }
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = {};
    // Written as a negation so that NaN is rejected too.
    if (!(maxDistance > 0.0f)) return false;
    dtQueryFilter filter = FilterFor(areaMask);
    const float center[3] = {sourcePosition.x, sourcePosition.y, sourcePosition.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float best = maxDistance;
    NavMesh& nav = Get();
    for (Entry& entry : nav.entries_) {
        dtNavMeshQuery* query = nav.QueryFor(entry);
        if (!query) continue;
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0) continue;
        float distance = Vector3::Distance(V(nearest), sourcePosition);
        // The search box reaches past the sphere at its corners: with maxDistance 1, a point
        // offset by (0.9, 0.9, 0) lies in the box but 1.27 away. best also shrinks from entry to
        // entry, so the nearest mesh wins.
        if (distance > best) continue;
        best = distance;
        hit.position = V(nearest);
        hit.distance = distance;
        unsigned char area = 0;
        entry.data->detourMesh()->getPolyArea(ref, &area);
        hit.mask = 1 << area;
        hit.hit = true;
    }
    return hit.hit;
}

bool NavMesh::RandomPointInRadius(Vector3 center, float radius, int areaMask, Vector3& point) {
    if (!(radius > 0.0f)) return false;
    NavMesh& nav = Get();
    dtQueryFilter filter = FilterFor(areaMask);
    const float c[3] = {center.x, center.y, center.z};
    for (Entry& entry : nav.entries_) {
        dtNavMeshQuery* query = nav.QueryFor(entry);
        if (!query) continue;
        // The lower limit keeps the search box from shrinking to nothing.
        const float cell = std::max(entry.data->settings().voxelSize, 0.01f);

        // draws in the disc, kept where they stand over a polygon: uniform over the walkable
        // part of the circle, and cheap while most of the circle is walkable
        for (int i = 0; i < kDiscDraws; ++i) {
            // The disc lies flat: its y becomes world z.
            Vector2 d = Random::insideUnitCircle() * radius;
            const float p[3] = {center.x + d.x, center.y, center.z + d.y};
            // Narrow sideways but tall, since the mesh may lie up to radius above or below the
            // centre.
            const float extents[3] = {cell, radius, cell};
            dtPolyRef ref = 0;
            float nearest[3];
            bool over = false;
            if (dtStatusFailed(query->findNearestPoly(p, extents, &filter, &ref, nearest, &over)) || ref == 0 || !over)
                continue;
            // Height counts here: with radius 5, a point 3 across and 4.5 up is 5.4 away and is
            // refused.
            if (Vector3::Distance(V(nearest), center) <= radius) {
                point = V(nearest);
                return true;
            }
        }

        // a sparse mesh (narrow strips) rarely catches a disc draw: walk the polygons that touch
        // the circle instead. Their draws are uniform over whole polygons, which can reach far
        // beyond the circle, so those are drawn again.
        const float extents[3] = {radius, radius, radius};
        dtPolyRef start = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(c, extents, &filter, &start, nearest)) || start == 0) continue;
        for (int i = 0; i < kCircleDraws; ++i) {
            dtPolyRef ref = 0;
            float p[3];
            // Each draw starts again from the same polygon; a failure moves on to the next entry.
            if (dtStatusFailed(query->findRandomPointAroundCircle(start, c, radius, &filter, SharedRandom01, &ref, p)))
                break;
            if (Vector3::Distance(V(p), center) <= radius) {
                point = V(p);
                return true;
            }
        }
    }
    // point is left unchanged in this case.
    return false;
}

}  // namespace engine
