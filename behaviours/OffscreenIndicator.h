#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"

namespace arena {

/// A world-space pointer from one object to another: every physics step, and at once whenever
/// Owner or Target is written, it moves to the owner's position (when there is an owner) and
/// turns its forward direction to the target (when there is a target). Readers of its pose (the
/// screen-edge arrows) take the direction from it.
class OffscreenIndicator : public engine::Behaviour {
public:
    const char* TypeName() const override { return "OffscreenIndicator"; }

    engine::Handle<engine::GameObject> _owner;
    engine::Handle<engine::GameObject> _target;

    engine::GameObject* Owner() const { return _owner.get(); }
    void set_Owner(engine::GameObject* value);
    engine::GameObject* Target() const { return _target.get(); }
    void set_Target(engine::GameObject* value);

    template <class V>
    void Reflect(V& v) {
        v("_owner", _owner);
        v("_target", _target);
    }

protected:
    void FixedUpdate() override;

private:
    void Follow();
};

}  // namespace arena
