#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/object/Event.h"
#include "engine/object/Scene.h"

namespace engine {

/// Loads scenes by name from assets/scenes/<name>.json; the build list (scene indices) is
/// assets/scenes/BuildSettings.json. A single-mode load first unloads every loaded scene (those
/// loaded additively too), newest first, each followed by its sceneUnloaded notification, then
/// builds the new one: only the objects marked to survive scene loads remain. An additive load
/// keeps the loaded scenes and makes the new one the active scene.
class SceneManager {
public:
    /// The Engine makes the one scene manager; the static calls below are facades over it.
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    /// The running scene manager; throws std::logic_error when there is none.
    static SceneManager& Current();

    static Scene* GetActiveScene();
    /// Requests a load; it happens at the end of the current frame. An unknown name is logged
    /// as an error and changes nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static int sceneCountInBuildSettings();
    /// Build index of a scene name, or -1.
    static int GetBuildIndex(const std::string& name);

    /// Raised after a scene was loaded and its objects created.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    /// Raised after a scene's objects were destroyed.
    static Event<Scene*>& sceneUnloaded();

    /// Loads at once (start-up, tests). Returns false, after logging why, when it cannot.
    bool LoadNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void ApplyPendingLoad();

private:
    /// The scene list, read from the asset folder once per engine.
    const std::vector<std::string>& BuildList();
    std::optional<std::vector<std::string>> buildList_;
    std::optional<std::pair<std::string, LoadSceneMode>> pending_;
    Event<Scene*, LoadSceneMode> loaded_;
    Event<Scene*> unloaded_;
};

}  // namespace engine
