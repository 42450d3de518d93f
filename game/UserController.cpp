#include "game/UserController.h"

#include "engine/object/GameObject.h"
#include "game/Character.h"
#include "game/Joystick.h"

namespace arena {

using namespace engine;

void UserController::Awake() {
    // a controller that starts switched off (the menu's) hides the stick from the start
    if (!enabled() && Joystick) Joystick->gameObject()->SetActive(false);
}

void UserController::OnEnable() {
    _character = GetComponent<Character>();
    _tempVector3 = Vector3(0.0f, 0.0f, 1.0f);
    if (_character) _character->MoveDirection = _tempVector3;
    if (Joystick) Joystick->gameObject()->SetActive(true);
}

void UserController::OnDisable() {
    if (_character) _character->MoveDirection = Vector3::zero();
    if (Joystick) Joystick->gameObject()->SetActive(false);
}

void UserController::FixedUpdate() {
    if (!Joystick || !_character) return;
    Vector2 d = Joystick->direction;
    // a released stick keeps the last heading
    if (d.sqrMagnitude() < 1e-10f) return;
    // Stick y becomes world z: (0.6, 0.8) gives (0.6, 0, 0.8), the height staying 0 from OnEnable.
    _tempVector3 = Vector3(d.x, _tempVector3.y, d.y);
    _character->MoveDirection = _tempVector3;
}

}  // namespace arena
