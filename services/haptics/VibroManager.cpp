/*
 * Selects a haptics back-end by platform, with BaseVibroManager for any platform not listed. Awake
 * creates and initialises it, and later calls reach it through _manager without a null check, so
 * Awake or UseBackend must run first.
 */
#include "services/haptics/VibroManager.h"

#include "services/haptics/AndroidVibroManager.h"
#include "services/haptics/BaseVibroManager.h"
#include "services/haptics/DesktopVibroManager.h"
#include "services/haptics/IOsVibroManager.h"

namespace arena {

IBaseVibroManager* VibroManager::AddBackend(engine::GameObject* object, engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::Android: return object->AddComponent<AndroidVibroManager>();
        case engine::RuntimePlatform::IPhonePlayer: return object->AddComponent<IOsVibroManager>();
        case engine::RuntimePlatform::LinuxPlayer: return object->AddComponent<DesktopVibroManager>();
    }
    return object->AddComponent<BaseVibroManager>();
}

void VibroManager::Awake() {
    _manager = AddBackend(gameObject(), engine::Application::platform());
    _manager->Init();
}

void VibroManager::SetEnabled(bool value) {
    if (_enabled == value) return;
    // Stored before UpdateState, which reads _enabled to decide whether to stop the back-end.
    // Handlers of EnabledChanged therefore see the new value with any stop already requested.
    _enabled = value;
    UpdateState();
    EnabledChanged.Invoke();
}

void VibroManager::Vibrate(VibroType type) {
    if (_enabled) _manager->Vibrate(type);
}

void VibroManager::UpdateState() {
    if (!_enabled) _manager->StopAll();
}

}  // namespace arena
