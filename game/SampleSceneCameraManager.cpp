/*
 * Steers the scene's virtual cameras by priority and fits three of them to the followed character.
 * A request is stored by name, then applied by setting all priorities to 0 and raising one; until
 * the brain has a live camera it is only stored, and the brain's activation event applies it
 * later. Separately, set_CameraTarget subscribes to the character's power changes, and each change
 * aims the cameras again and moves them according to its power.
 */
#include "game/SampleSceneCameraManager.h"

#include "core/GameObjectUtils.h"
#include "core/Scenes.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/Character.h"

using namespace engine;

namespace arena {

namespace {

// ActivateCamera resets the priorities of exactly these cameras. One that can be requested but is
// absent here would keep priority 1 and compete with the next choice. The table holds addresses,
// so it does not depend on the strings being constructed first.
const std::string* const kAllCameras[] = {
    &SampleSceneCameraManager::MAIN_MENU_CAMERA,
    &SampleSceneCameraManager::GAME_CAMERA,
    &SampleSceneCameraManager::OBSERVER_CAMERA,
    &SampleSceneCameraManager::WIN_CAMERA,
};

}  // namespace

std::string SampleSceneCameraManager::GetSceneName() {
    return Scenes::SAMPLE_SCENE;
}

void SampleSceneCameraManager::Init() {
    _mainCamera = Camera::main();
    // Null without a main camera or without a brain on it; requests are then recorded but not
    // applied, unless forced.
    _lensrigBrain = _mainCamera ? _mainCamera->GetComponent<CameraBrain>() : nullptr;
    if (CameraBrain* brain = _lensrigBrain.get()) {
        // A handle rather than `this`, since the brain may still raise the event after this
        // manager is destroyed.
        Handle<SampleSceneCameraManager> self(this);
        _activatedSubscription = brain->cameraActivated.Subscribe([self](VirtualCamera* in, VirtualCamera* out) {
            if (self) self->OnCameraActivated(in, out);
        });
    }
}

void SampleSceneCameraManager::Release() {
    if (_mainCamera)
        if (CameraBrain* brain = _lensrigBrain.get()) brain->cameraActivated.Unsubscribe(_activatedSubscription);
    _activatedSubscription = 0;
}

void SampleSceneCameraManager::set_CameraTarget(GameObject* target) {
    if (target == _cameraTarget.get()) return;
    // The old character must be dropped first, or its later power changes would pull the cameras
    // back to it.
    if (Character* old = _subscribedCharacter.get()) old->PowerChanged.Unsubscribe(_powerSubscription);
    // Cleared before the early returns below, so a null target, or one without a Character, leaves
    // no old subscription recorded.
    _subscribedCharacter.reset();
    _powerSubscription = 0;
    _cameraTarget = target;
    if (!target) return;
    Character* character = target->GetComponent<Character>();
    if (!character) return;
    Handle<SampleSceneCameraManager> self(this);
    _powerSubscription = character->PowerChanged.Subscribe([self](Character* changed) {
        if (self) self->UpdateCameras(changed);
    });
    _subscribedCharacter = character;
    // The event reports only changes, so the first fit has to be made here.
    UpdateCameras(character);
}

void SampleSceneCameraManager::UpdateCameras(Character* character) {
    if (!character) return;
    UpdateCameraTarget(character, GAME_CAMERA);
    UpdateCameraTarget(character, OBSERVER_CAMERA);
    FastUpdateCameraTarget(character, WIN_CAMERA);
}

// Looked up by name at each use, so no pointer to a scene camera is kept. Null when the node or
// its component is missing, which callers treat as nothing to do.
VirtualCamera* SampleSceneCameraManager::FindCamera(const std::string& cameraName) {
    Transform* node = GameObjectUtils::FindDescendentTransformByPathOnRootTransform(cameraName);
    return node ? node->GetComponent<VirtualCamera>() : nullptr;
}

void SampleSceneCameraManager::UpdateCameraTarget(Character* character, const std::string& cameraName) {
    VirtualCamera* camera = FindCamera(cameraName);
    if (!character || !camera) return;
    camera->follow = character->transform();
    camera->lookAt = character->transform();
    const float power = static_cast<float>(character->Power());
    // The tween runs on for half a second and the camera may be destroyed meanwhile, so both
    // lambdas test a handle. With power 3 the offset glides to (0, 13, -13).
    Handle<VirtualCamera> target(camera);
    // earlier tweens keep running; the newest one ends last and so decides the final offset
    Tweens::To([target] { return target ? target->followOffset : Vector3::zero(); },
               [target](Vector3 value) {
                   if (target) target->followOffset = value;
               },
               Vector3(0.0f, power + 10.0f, -10.0f - power), 0.5f)
        .SetEase(Ease::Linear)
        .SetTarget(camera);
}

void SampleSceneCameraManager::FastUpdateCameraTarget(Character* character, const std::string& cameraName) {
    VirtualCamera* camera = FindCamera(cameraName);
    if (!character || !camera) return;
    camera->follow = character->transform();
    camera->lookAt = character->transform();
    const float power = static_cast<float>(character->Power());
    // Applied at once, without a tween, and only to the heights: power 3 gives an offset of 7 and
    // a look point 4 above the character. The camera's distance stays as the scene set it.
    camera->followOffset.y = power + 4.0f;
    camera->trackedObjectOffset.y = power + 1.0f;
}

void SampleSceneCameraManager::ActivateMainMenuCamera() {
    ActivateCamera(MAIN_MENU_CAMERA);
}
void SampleSceneCameraManager::ActivateGameCamera() {
    ActivateCamera(GAME_CAMERA);
}
void SampleSceneCameraManager::ActivateObserverCamera() {
    ActivateCamera(OBSERVER_CAMERA);
}
void SampleSceneCameraManager::ActivateWinCamera() {
    ActivateCamera(WIN_CAMERA);
}

void SampleSceneCameraManager::UpateCameras() {
    if (CameraBrain* brain = _lensrigBrain.get()) brain->UpdateNow();
}

void SampleSceneCameraManager::ActivateCamera(const std::optional<std::string>& cameraName, bool force) {
    // Stored before the check below, so that a request made too early is still there when
    // OnCameraActivated runs.
    _currentLensrigCameraName = cameraName;
    CameraBrain* brain = _lensrigBrain.get();
    if ((!brain || !brain->liveCamera()) && !force) return;
    // All are lowered before one is raised, so at most one of the four ends with priority 1. If
    // the requested camera is not found, all stay at 0.
    for (const std::string* name : kAllCameras)
        if (VirtualCamera* camera = FindCamera(*name)) camera->priority = 0;
    if (_currentLensrigCameraName)
        if (VirtualCamera* camera = FindCamera(*_currentLensrigCameraName)) camera->priority = 1;
}

void SampleSceneCameraManager::DeactivateCamera(const std::string& cameraName) {
    if (VirtualCamera* camera = FindCamera(cameraName)) camera->gameObject()->SetActive(false);
}

void SampleSceneCameraManager::OnCameraActivated(VirtualCamera* incoming, VirtualCamera* outgoing) {
    (void)incoming;
    (void)outgoing;
    // without a request there is no choice to apply: the scene's own priorities stand
    if (_currentLensrigCameraName) ActivateCamera(_currentLensrigCameraName);
}

}  // namespace arena
