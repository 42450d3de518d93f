/*
 * Brings a run from engine options to a checked start scene. Construction sets up the engine and
 * the component types, LoadStartScene then loads the scene and checks what its start-up left
 * behind, and SceneProblem is asked later, once frames have run. Failures come back as text and an
 * empty optional means success, so the caller decides how to report and exit.
 */
#include "app/RunStart.h"

#include "app/GameApp.h"
#include "core/BaseSceneManager.h"
#include "core/GameManager.h"
#include "core/Scenes.h"
#include "data/ServerManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/scene/SceneManager.h"

namespace arena {

RunStart::RunStart(engine::EngineOptions options) : engine_(std::move(options)) { RegisterAllComponents(); }

const std::string& RunStart::StartScene() { return Scenes::SAMPLE_SCENE; }

std::optional<std::string> RunStart::LoadStartScene() {
    if (!engine_.scenes().LoadNow(StartScene()))
        return "the start scene \"" + StartScene() + "\" could not be loaded (see the log above)";
    // the registry's start-up list runs while the scene loads; a manager whose creation failed
    // must not leave a run that saves nothing looking like a normal one
    GameManager* registry = GameManager::instance();
    if (!registry) return std::string("the manager registry did not start (see the log above)");
    // HasManager goes first so that GetManager is dereferenced only for a manager that exists. A
    // present manager is not enough: its profile must have loaded too.
    if (!registry->HasManager<ServerManager>() || !registry->GetManager<ServerManager>()->UserLoaded())
        return std::string(
            "the start-up did not load the profile (see the log above); stopping so nothing is played unsaved");
    return std::nullopt;
}

std::optional<std::string> RunStart::SceneProblem() const {
    GameManager* registry = GameManager::instance();
    if (!registry) return std::string("the manager registry is gone (see the log above)");
    // Stops at the first manager whose setup failed, so one problem is reported even when several
    // failed.
    for (BaseSceneManager* manager : registry->gameObject()->GetComponents<BaseSceneManager>())
        if (manager->initFailed()) {
            // With no active scene the message falls back to the start scene's name.
            const engine::Scene* scene = engine::SceneManager::GetActiveScene();
            return "the scene \"" + (scene ? scene->name() : StartScene()) + "\" could not be built: " +
                   manager->TypeName() + " failed to set it up (see the log above)";
        }
    return std::nullopt;
}

}  // namespace arena
