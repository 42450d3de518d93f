#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace arena {

/// The on-screen stick: turns the primary pointer into a unit direction on the screen plane
/// (x right, y up) or zero. Base and knob jump to where the pointer goes down.
class Joystick : public engine::Behaviour {
public:
    const char* TypeName() const override { return "Joystick"; }

    engine::Handle<engine::RectTransform> center;
    engine::Handle<engine::RectTransform> knob;
    /// Greatest knob distance from the base's centre, as a multiple of the base's width.
    float range = 0.0f;
    /// True: the base stays where the touch began; false: it trails the finger.
    bool fixedJoystick = false;
    engine::Vector2 direction;
    /// Raised when the stick starts pointing somewhere: `direction` turned from zero to not zero.
    engine::Event<> Steered;

    template <class V>
    void Reflect(V& v) {
        v("center", center);
        v("knob", knob);
        v("range", range);
        v("fixedJoystick", fixedJoystick);
    }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Canvas> canvas;
    /// The current press began over an interface element; the stick ignores it until released.
    bool pressOnInterface_ = false;
};

}  // namespace arena
