/*
 * Collects collider shapes from the scene and turns them into navigation mesh data, either at once
 * or on a worker thread. The scene is read in CollectSources alone; both ways of building then run
 * the same Triangulate and BuildDetourMesh on the copied sources. In the background case the job
 * carries the result: the worker fills it, NavMesh holds it, and the returned operation watches
 * its done flag.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>

#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/detail/NavGeometry.h"
#include "engine/nav/detail/NavUpdateJob.h"

namespace engine {

namespace {

void CollectFrom(GameObject* root, const Bounds& box, int layerMask, int area, std::vector<NavMeshBuildSource>& out) {
    for (Collider* collider : root->GetComponentsInChildren<Collider>()) {
        if (!collider->isActiveAndEnabled() || collider->isTrigger()) continue;
        GameObject* object = collider->gameObject();
        // The layer becomes one bit, so layer 3 tests bit value 8; the & 31 keeps the shift within
        // the 32 bits of the mask.
        if (((1u << (static_cast<unsigned>(object->layer()) & 31u)) & static_cast<unsigned>(layerMask)) == 0) continue;
        if (!collider->bounds().Intersects(box)) continue;
        Transform* t = object->transform();
        NavMeshBuildSource source;
        // The scale goes into the shape here, so only rotation and position remain to be applied
        // when it is triangulated.
        source.shape = collider->Geometry(t->lossyScale());
        source.position = t->position();
        source.rotation = t->rotation();
        source.area = area;
        out.push_back(source);
    }
}

}  // namespace

std::vector<NavMeshBuildSource> NavMeshBuilder::CollectSources(const Bounds& box, int layerMask, int defaultArea) {
    std::vector<NavMeshBuildSource> sources;
    if (layerMask == 0) return sources;
    World& world = World::Current();
    for (Scene* scene : {world.activeScene(), world.dontDestroyOnLoadScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects()) CollectFrom(root, box, layerMask, defaultArea, sources);
    }
    return sources;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              const std::vector<NavMeshBuildSource>& sources,
                                                              const Bounds& box) {
    detail::NavBuildOutput output = detail::BuildDetourMesh(detail::Triangulate(sources), box, settings);
    // A failed build still returns a data object, with a null mesh and 0 polygons, so callers need
    // no null check.
    if (!output.mesh) Log::Warning("NavMeshBuilder: no walkable surface in the box (" + output.problem + ")");
    auto data = std::make_shared<NavMeshData>();
    data->Replace(std::move(output.mesh), output.polygonCount, box, settings);
    return data;
}

NavMeshUpdateOperation NavMeshBuilder::UpdateNavMeshDataAsync(const std::shared_ptr<NavMeshData>& data,
                                                              const NavMeshBuildSettings& settings,
                                                              std::vector<NavMeshBuildSource> sources,
                                                              const Bounds& box) {
    auto job = std::make_shared<detail::NavUpdateJob>();
    // The worker reads settings and box without a lock, so they must be set before the thread
    // starts.
    job->target = data;
    job->settings = settings;
    job->box = box;
    // A shared_ptr in the lambda could make the worker the job's last owner, destroying the thread
    // object on its own thread.
    detail::NavUpdateJob* raw = job.get();
    // the worker touches only the job and its own copy of the sources; the job outlives it
    // because the navigation system joins before letting go of it
    job->worker = std::thread([raw, sources = std::move(sources)] {
        raw->output = detail::BuildDetourMesh(detail::Triangulate(sources), raw->box, raw->settings);
        // Stored last and with release order: a thread that loads true with acquire order also
        // sees the complete output.
        raw->computed.store(true, std::memory_order_release);
    });
    NavMesh::Get().AddJob(job);
    return NavMeshUpdateOperation(job);
}

bool NavMeshUpdateOperation::isDone() const {
    return !job_ || job_->done;
}

}  // namespace engine
