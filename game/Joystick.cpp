/*
 * Turns a pointer drag into a unit direction, placing base and knob as it goes. Start finds the
 * enclosing canvas, and Update does nothing without it. Whether a press belongs to the stick is
 * settled on the frame it begins; later frames measure from the base that press placed.
 */
#include "game/Joystick.h"

#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace arena {

using namespace engine;

void Joystick::Start() {
    canvas = Canvas::FindInParents(gameObject());
    if (!canvas) Log::Error("The Joystick is not placed inside a canvas");
}

void Joystick::Update() {
    if (!canvas || !center || !knob) return;
    Vector3 p = Input::mousePosition();
    p.z = 0.0f;
    Transform* centerT = center->transform();
    Transform* knobT = knob->transform();
    // a press that starts on an interface element (a button) is that element's, not the stick's
    if (Input::GetMouseButtonDown(0)) pressOnInterface_ = EventSystem::IsPointerOverUIElement(gameObject());
    if (pressOnInterface_) return;
    if (Input::GetMouseButtonDown(0)) {
        knobT->set_position(p);
        centerT->set_position(p);
    } else if (Input::GetMouseButton(0)) {
        // Pointer positions are in screen pixels, so the canvas scale converts the width: 100
        // wide, range 0.5 and scale 2 give a reach of 100.
        float reach = center->sizeDelta.x * range * canvas->scaleFactor();
        Vector3 offset = Vector3::ClampMagnitude(p - centerT->position(), reach);
        knobT->set_position(centerT->position() + offset);
        Vector3 dir = (knobT->position() - centerT->position()).normalized();
        const bool wasIdle = direction == Vector2::zero();
        direction = Vector2(dir.x, dir.y);
        if (wasIdle && direction != Vector2::zero()) Steered.Invoke();
        // They differ when the clamp cut the offset: with reach 100 and the pointer 130 away, the
        // base follows by 30.
        if (knobT->position() != p && !fixedJoystick) centerT->set_position(centerT->position() + (p - knobT->position()));
    } else if (Input::GetMouseButtonUp(0)) {
        direction = Vector2::zero();
    }
}

}  // namespace arena
