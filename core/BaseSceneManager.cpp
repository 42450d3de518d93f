#include "core/BaseSceneManager.h"

#include "engine/object/Handle.h"
#include "engine/scene/SceneManager.h"

namespace arena {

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

void BaseSceneManager::Check() {
    Scene* active = SceneManager::GetActiveScene();
    // the flag changes before the call so Init and Release strictly alternate
    if (active && active->name() == GetSceneName()) {
        if (!_inited) {
            _inited = true;
            Init();
        }
    } else if (_inited) {
        _inited = false;
        Release();
    }
}

void BaseSceneManager::OnSceneLoaded(Scene* scene) {
    if (scene->name() == GetSceneName() && !_inited) {
        _inited = true;
        Init();
    }
}

void BaseSceneManager::OnSceneUnloaded(Scene* scene) {
    if (scene->name() == GetSceneName() && _inited) {
        _inited = false;
        Release();
    }
}

}  // namespace arena
