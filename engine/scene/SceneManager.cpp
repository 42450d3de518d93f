/*
 * Turns requests to load a scene by name into built objects, through one registered manager that
 * the static calls reach. LoadScene only stores a request; ApplyPendingLoad takes it out and hands
 * it to LoadNow, which also serves direct calls. LoadNow checks the build list, the file and a
 * trial build in that order, and only then unloads scenes and builds for real, so a failure in
 * those checks leaves the loaded scenes as they were.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/SerializationError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {
SceneManager* g_current = nullptr;
}

SceneManager::SceneManager() {
    // Throwing before the assignment leaves the running manager registered. The destructor does
    // not run for an object whose constructor threw.
    if (g_current) throw std::logic_error("only one SceneManager may run at a time");
    g_current = this;
}

SceneManager::~SceneManager() {
    if (g_current == this) g_current = nullptr;
}

SceneManager& SceneManager::Current() {
    if (!g_current) throw std::logic_error("no SceneManager is running");
    return *g_current;
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // There is one slot, so a second request before the next ApplyPendingLoad replaces the first,
    // name and mode together.
    Current().pending_ = std::make_pair(name, mode);
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Current().loaded_; }
Event<Scene*>& SceneManager::sceneUnloaded() { return Current().unloaded_; }

const std::vector<std::string>& SceneManager::BuildList() {
    if (buildList_) return *buildList_;
    // The list is stored before the file is read, so a missing or faulty file leaves an empty list
    // that later calls reuse, and the error is logged once rather than on every lookup.
    std::vector<std::string>& out = buildList_.emplace();
    std::filesystem::path file = SceneList::ProjectFile();
    if (file.empty()) return out;
    try {
        // a faulty list loads no scene rather than the part of it before the fault
        out = SceneList::LoadFile(file).scenes;
    } catch (const std::exception& e) {
        Log::Error(std::string("cannot read the scene list: ") + e.what());
    }
    return out;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Current().BuildList().size()); }

int SceneManager::GetBuildIndex(const std::string& name) {
    const auto& list = Current().BuildList();
    auto it = std::find(list.begin(), list.end(), name);
    // The index is the position of the first match: in {"Menu", "Level1"}, "Level1" gives 1.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    // The request is copied and cleared before loading. A listener that calls LoadScene during
    // LoadNow then leaves a new request for the next call; clearing afterwards would erase it.
    auto [name, mode] = *pending_;
    pending_.reset();
    LoadNow(name, mode);
}

bool SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    int index = GetBuildIndex(name);
    // A scene file that exists on disk but is not in the build list is refused here, so
    // CreateScene below never gets -1 as its index.
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    std::filesystem::path file = Resources::Find("scenes/" + name, {".json"});
    if (file.empty()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because its file scenes/" + name + ".json is missing");
        return false;
    }
    Json nodes;
    try {
        Json j = ParseJson(ReadFileText(file), file.string());
        if (!j.is_object() || !j.contains("objects"))
            throw SerializationError(file.string() + ": a scene needs an \"objects\" list");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "objects") throw SerializationError(file.string() + ": unknown member '" + it.key() + "'");
        nodes = j["objects"];
    } catch (const SerializationError& e) {
        Log::Error(e.what());
        return false;
    } catch (const std::exception& e) {
        Log::Error(file.string() + ": " + e.what());
        return false;
    }

    // a scene that cannot be built must not take the current one down with it: build it once
    // without any step (nothing runs, nothing stays) before anything is unloaded
    try {
        for (GameObject* go : SceneLoader::Build(nodes, file.string(), nullptr, false)) Object::DestroyImmediate(go);
    } catch (const SerializationError& e) {
        Log::Error(e.what());
        return false;
    }

    World& world = World::Current();
    if (mode == LoadSceneMode::Single) {
        // every loaded scene goes, additive ones too, newest first, each with its notification
        for (Scene* old : world.LoadedScenes()) {
            if (!old->isLoaded()) continue;  // a listener of an earlier one may have unloaded it
            world.UnloadScene(old);
            unloaded_.Invoke(old);
        }
    }
    // Build takes no scene argument, so the scene has to exist before the objects are made.
    Scene* scene = world.CreateScene(name, index);
    try {
        SceneLoader::Build(nodes, file.string(), nullptr, true);
    } catch (const SerializationError& e) {
        Log::Error(e.what());
        // The scene exists by now and a Single load has already unloaded the others, so listeners
        // are told of it even though the result is false.
        loaded_.Invoke(scene, mode);
        return false;
    }
    loaded_.Invoke(scene, mode);
    return true;
}

}  // namespace engine
