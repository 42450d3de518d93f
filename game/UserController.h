#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "game/Joystick.h"

namespace arena {

class Character;

/// Copies the joystick's direction onto the user's character on every physics step. Enabling
/// sets the character off along world +z; disabling stops it. The stick is shown only while the
/// controller is on, so the menu and the result screens (and the winner on them) are clear of it.
class UserController : public engine::Behaviour {
public:
    const char* TypeName() const override { return "UserController"; }

    engine::Handle<arena::Joystick> Joystick;

    template <class V>
    void Reflect(V& v) {
        v("Joystick", Joystick);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    engine::Handle<Character> _character;
    engine::Vector3 _tempVector3;
};

}  // namespace arena
