/*
 * Switches scenes through a coroutine and works out the build index that follows the active scene,
 * wrapping to 0.
 */
#include "core/ScenesManager.h"

#include "core/Scenes.h"
#include "engine/scene/SceneManager.h"

namespace arena {

using namespace engine;

std::string ScenesManager::GetCurrentState() const { return SceneManager::GetActiveScene()->name(); }

void ScenesManager::SwitchToScene(const std::string& sceneName, bool force) {
    if (GetCurrentState() != sceneName || force) {
        // Stopping comes first, since the reverse order would cancel the routine just started.
        StopAllCoroutines();
        StartCoroutine(SwitchRoutine(sceneName));
    }
}

Routine ScenesManager::SwitchRoutine(std::string sceneName) {
    // Recorded before the load is requested, while the old scene is still active.
    _previousSceneName = GetCurrentState();
    SceneManager::LoadScene(sceneName, LoadSceneMode::Single);
    co_await NextFrame{};
}

int Scenes::nextSceneIndex() {
    int index = SceneManager::GetActiveScene()->buildIndex();
    return index == TOTAL_SCENES - 1 ? 0 : index + 1;
}

}  // namespace arena
