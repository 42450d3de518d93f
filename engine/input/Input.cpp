/*
 * Answers game code's questions about the pointer from the current world's InputSystem, with idle
 * values when there is no world. It keeps no state of its own: the mouse and touch calls are two
 * readings of the same single pointer.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/object/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// The world is tested first because InputSystem::Get goes through World::Current.
const InputSystem* System() {
    return World::CurrentOrNull() ? &InputSystem::Get() : nullptr;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = System();
    return button == 0 && s && s->downThisFrame();
}

bool Input::GetMouseButton(int button) {
    const InputSystem* s = System();
    return button == 0 && s && s->held();
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = System();
    return button == 0 && s && s->upThisFrame();
}

Vector3 Input::mousePosition() {
    const InputSystem* s = System();
    return s ? Vector3(s->position()) : Vector3::zero();
}

int Input::touchCount() {
    const InputSystem* s = System();
    if (!s || s->device() != PointerEvent::Device::Touch) return 0;
    // The frame of the lift still counts as one touch, so GetTouch can report the Ended phase.
    return s->held() || s->upThisFrame() ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    // Without a world the count is 0, so this check also covers the direct Get below.
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: no touch with index " + std::to_string(index));
    const InputSystem& s = InputSystem::Get();
    Touch touch;
    touch.fingerId = 0;
    touch.position = s.position();
    touch.deltaPosition = s.deltaPosition();
    // Press and release are tested before movement, as the pointer may also have moved in those
    // frames.
    if (s.downThisFrame())
        touch.phase = TouchPhase::Began;
    else if (s.upThisFrame())
        touch.phase = TouchPhase::Ended;
    else if (s.deltaPosition().sqrMagnitude() > 0.0f)
        touch.phase = TouchPhase::Moved;
    else
        touch.phase = TouchPhase::Stationary;
    return touch;
}

bool Input::IsPointerHeld() {
    const InputSystem* s = System();
    return s && s->held();
}

}  // namespace engine
