#include "core/BaseSceneManager.h"

#include "engine/object/Handle.h"
#include "engine/object/SafeCall.h"
#include "engine/scene/SceneManager.h"

namespace arena {

using namespace engine;

void BaseSceneManager::Start() {
    Handle<BaseSceneManager> self(this);
    // never removed; a handle keeps a destroyed manager from being called
    SceneManager::sceneLoaded().Subscribe([self](Scene* scene, LoadSceneMode) {
        if (self) self->OnSceneLoaded(scene);
    });
    SceneManager::sceneUnloaded().Subscribe([self](Scene* scene) {
        if (self) self->OnSceneUnloaded(scene);
    });
    Check();
}

// A failing Init or Release is logged and ends only itself: the scene notification goes on to
// the other managers, and the flag has already changed, so the two still alternate.
void BaseSceneManager::RunInit() {
    _initFailed = true;
    SafeCall("Init", name(), [this] {
        Init();
        _initFailed = false;
    });
}

void BaseSceneManager::RunRelease() {
    SafeCall("Release", name(), [this] { Release(); });
}

void BaseSceneManager::Check() {
    Scene* active = SceneManager::GetActiveScene();
    // the flag changes before the call so Init and Release strictly alternate
    if (active && active->name() == GetSceneName()) {
        if (!_inited) {
            _inited = true;
            RunInit();
        }
    } else if (_inited) {
        _inited = false;
        RunRelease();
    }
}

void BaseSceneManager::OnSceneLoaded(Scene* scene) {
    if (scene->name() == GetSceneName() && !_inited) {
        _inited = true;
        RunInit();
    }
}

void BaseSceneManager::OnSceneUnloaded(Scene* scene) {
    if (scene->name() == GetSceneName() && _inited) {
        _inited = false;
        RunRelease();
    }
}

}  // namespace arena
