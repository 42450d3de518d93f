#pragma once

#include <optional>
#include <string>

#include "core/BaseSceneManager.h"
#include "engine/object/Handle.h"

namespace engine {
class Camera;
class CameraBrain;
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace arena {

class Character;

/// Chooses which of the scene's four virtual cameras the main camera shows and points the three
/// match cameras at one character, moving them back and up by one unit per part it carries.
/// The live camera is the one asked for last: it gets priority 1 and the other three 0. A request
/// made before the rig shows any camera is remembered and applied when the first one goes live.
/// Bound to "SampleScene": Init finds the main camera and its brain, Release lets go of the brain.
class SampleSceneCameraManager : public BaseSceneManager {
public:
    static inline const std::string MAIN_MENU_CAMERA = "MainMenuVirtualCamera";
    static inline const std::string GAME_CAMERA = "GameVirtualCamera";
    static inline const std::string OBSERVER_CAMERA = "ObserverVirtualCamera";
    static inline const std::string WIN_CAMERA = "WinVirtualCamera";

    const char* TypeName() const override { return "SampleSceneCameraManager"; }

    /// The followed character's object, or null (also once it was destroyed).
    engine::GameObject* CameraTarget() const { return _cameraTarget.get(); }
    /// Follows `target` (null: none) and re-fits the match cameras whenever its power changes.
    /// Setting the current target again does nothing.
    void set_CameraTarget(engine::GameObject* target);

    void ActivateMainMenuCamera();
    void ActivateGameCamera();
    void ActivateObserverCamera();
    void ActivateWinCamera();
    /// One update of the rig's brain, now.
    void UpateCameras();

    /// The camera asked for last; empty before the first request.
    const std::optional<std::string>& currentCameraName() const { return _currentLensrigCameraName; }
    /// The brain found by Init, or null.
    engine::CameraBrain* brain() const { return _lensrigBrain.get(); }

protected:
    std::string GetSceneName() override;
    void Init() override;
    void Release() override;

private:
    void UpdateCameras(Character* character = nullptr);
    void UpdateCameraTarget(Character* character, const std::string& cameraName);
    void FastUpdateCameraTarget(Character* character, const std::string& cameraName);
    void ActivateCamera(const std::optional<std::string>& cameraName, bool force = false);
    void DeactivateCamera(const std::string& cameraName);
    void OnCameraActivated(engine::VirtualCamera* incoming, engine::VirtualCamera* outgoing);
    static engine::VirtualCamera* FindCamera(const std::string& cameraName);

    engine::Handle<engine::GameObject> _cameraTarget;
    engine::Handle<engine::Camera> _mainCamera;
    engine::Handle<engine::CameraBrain> _lensrigBrain;
    std::optional<std::string> _currentLensrigCameraName;

    engine::Handle<Character> _subscribedCharacter;
    int _powerSubscription = 0;
    int _activatedSubscription = 0;
};

}  // namespace arena
