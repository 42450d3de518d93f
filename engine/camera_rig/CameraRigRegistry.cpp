/*
 * Keeps one list of cameras and brains per world, as a world service, and ties the brains' update
 * to the world's frame loop. Get sets up both on first use, while Find only looks and may return
 * null.
 */
#include "engine/camera_rig/CameraRigRegistry.h"

#include "engine/object/World.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/object/Handle.h"

namespace engine {

namespace {

// Stored as a service of the same world, so each world gets the hook once, however often Get is
// called.
struct RigHook {
    bool installed = false;
};

void UpdateBrains() {
    CameraRigRegistry* rig = CameraRigRegistry::Find();
    if (!rig) return;
    // a brain's update may enable or disable others; walk a snapshot of live handles
    std::vector<Handle<CameraBrain>> brains(rig->brains.begin(), rig->brains.end());
    // The enabled check is made at each brain's turn, as an earlier one may have disabled it.
    for (const Handle<CameraBrain>& brain : brains)
        if (brain && brain->isActiveAndEnabled()) brain->UpdateNow();
}

}  // namespace

CameraRigRegistry& CameraRigRegistry::Get() {
    World& engine = World::Current();
    RigHook& hook = engine.Service<RigHook>();
    if (!hook.installed) {
        hook.installed = true;
        engine.AddHook(LoopPhase::CameraRig, 0, UpdateBrains);
    }
    return engine.Service<CameraRigRegistry>();
}

CameraRigRegistry* CameraRigRegistry::Find() {
    World* world = World::CurrentOrNull();
    return world ? world->FindService<CameraRigRegistry>() : nullptr;
}

}  // namespace engine
