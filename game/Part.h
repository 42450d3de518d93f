#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Rigidbody;
class Collider;
class Renderer;
}  // namespace engine

namespace arena {

class Rotator;

/// One stackable block: loose (a physical body on layer PART, tagged "Part") or attached to a
/// character's stack (physics off, layer IGNORE_ALL). Needs a Rigidbody and a collider beside it.
/// A Rotator below it (the template's idle spin of the visual) runs only while the part is loose.
class Part : public engine::Behaviour {
public:
    using Requires = engine::RequireComponents<engine::Rigidbody, engine::Collider>;
    const char* TypeName() const override { return "Part"; }

    /// Upper bound of each horizontal component of the impulse given on detaching.
    float DeattachForce = 1.0f;

    /// Switches to the carried state: kinematic, out of collisions, collider off, layer 13 below.
    void Attach();
    /// Switches back to the loose state, layer 10 below, and throws the part sideways.
    void Deattach();
    /// Turns the visual by `delta` degrees about its own local x axis.
    void Rotate(float delta);

    template <class V>
    void Reflect(V& v) {
        v("DeattachForce", DeattachForce);
    }

protected:
    void OnEnable() override;

private:
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::Collider> _collider;
    engine::Handle<engine::Renderer> _renderer;
    engine::Handle<Rotator> _spin;
};

}  // namespace arena
