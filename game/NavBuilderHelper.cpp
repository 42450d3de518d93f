/*
 * Builds a navigation mesh from scene colliders and later refreshes it in the background. Build
 * works at once and remembers its layer mask; UpdateNavmeshData reuses that mask and mesh data in
 * a coroutine, so it needs an earlier Build. Both paths end in AddNavMeshData, which swaps the
 * live instance. The state they share is a service of the running engine, and its two flags merge
 * overlapping requests into one further pass.
 */
#include "game/NavBuilderHelper.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "core/CoroutineManager.h"
#include "engine/Engine.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace arena {

namespace {

// Per engine, so every engine (each test's) starts without a mesh.
struct NavBuilderState {
    // Null until the first Build, which is how the other methods tell that there is nothing to add
    // or update.
    std::shared_ptr<engine::NavMeshData> data;
    engine::NavMeshDataInstance instance;
    int layerMask = 0;
    bool updating = false;
    // Set by requests that arrive while `updating` is true and read at the end of each pass.
    bool updateRequested = false;
    int updatesFinished = 0;
};

NavBuilderState& State() {
    return engine::Engine::Get().Service<NavBuilderState>();
}

engine::Bounds Box() {
    return engine::Bounds(NavBuilderHelper::BoundsCenter, NavBuilderHelper::BoundsSize);
}

std::string FloatText(float value) {
    // Shortest text that reads back as the same float: 12.5 gives "12.5", where std::to_string
    // would give "12.500000".
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

std::vector<engine::NavMeshBuildSource> NavBuilderHelper::GetBuildSources(int layerMask) {
    std::vector<engine::NavMeshBuildSource> sources = engine::NavMeshBuilder::CollectSources(Box(), layerMask, 0);
    engine::Log::Info("Sources found: " + std::to_string(sources.size()));
    return sources;
}

void NavBuilderHelper::Build(int layerMask) {
    NavBuilderState& state = State();
    engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::GetSettingsByID(0);
    std::vector<engine::NavMeshBuildSource> sources = GetBuildSources(layerMask);
    state.data = engine::NavMeshBuilder::BuildNavMeshData(settings, sources, Box());
    state.layerMask = layerMask;
    AddNavMeshData();
}

void NavBuilderHelper::AddNavMeshData() {
    NavBuilderState& state = State();
    // Checked before the old instance is touched, so a call without data leaves the live mesh
    // alone.
    if (!state.data) return;
    engine::NavMesh& nav = engine::NavMesh::Get();
    // The old instance goes before the new one is added, otherwise two meshes would overlap. On
    // the first Build the default instance is not live and nothing is removed.
    if (nav.IsLive(state.instance)) nav.RemoveNavMeshData(state.instance);
    state.instance = nav.AddNavMeshData(state.data);
}

void NavBuilderHelper::UpdateNavmeshData() {
    NavBuilderState& state = State();
    if (!state.data) {
        engine::Log::Warning("NavBuilderHelper: no mesh has been built yet; nothing to update");
        return;
    }
    if (state.updating) {
        state.updateRequested = true;
        return;
    }
    CoroutineManager* host = CoroutineManager::instance();
    if (!host) throw std::logic_error("NavBuilderHelper.UpdateNavmeshData: no CoroutineManager hosts the update");
    // Set before the start, so a routine that runs to its end inside StartCoroutine is not marked
    // as running afterwards.
    state.updating = true;
    host->StartCoroutine(UpdateNavmeshDataAsync(state.layerMask));
}

engine::Routine NavBuilderHelper::UpdateNavmeshDataAsync(int layerMask) {
    NavBuilderState& state = State();
    do {
        // Cleared before the sources are collected: a request made from here on may concern
        // colliders this pass did not see, and must cause another. Three requests during one pass
        // still give a single extra pass.
        state.updateRequested = false;
        engine::NavMeshUpdateOperation operation = engine::NavMeshBuilder::UpdateNavMeshDataAsync(
            state.data, engine::NavMeshBuildSettings::GetSettingsByID(0), GetBuildSources(layerMask), Box());
        // a named awaiter: g++ 12 destroys a temporary one holding a lambda twice
        engine::WaitUntil finished{[operation] { return operation.isDone(); }};
        co_await finished;
        AddNavMeshData();
        ++state.updatesFinished;
        engine::Log::Info("Update finished " + FloatText(static_cast<float>(engine::Time::realtimeSinceStartup())));
    } while (state.updateRequested);
    state.updating = false;
}

bool NavBuilderHelper::IsUpdating() {
    return State().updating;
}

int NavBuilderHelper::updatesFinished() {
    return State().updatesFinished;
}

std::shared_ptr<engine::NavMeshData> NavBuilderHelper::navMeshData() {
    return State().data;
}

}  // namespace arena
