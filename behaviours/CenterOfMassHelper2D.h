#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// When first active, sets the centre of mass of the Rigidbody2D on its object to the x and y of
/// `CenterOfMass` (in the object's frame); an object without one is left as it is.
class CenterOfMassHelper2D : public engine::Behaviour {
public:
    const char* TypeName() const override { return "CenterOfMassHelper2D"; }

    engine::Vector3 CenterOfMass;

    template <class V>
    void Reflect(V& v) {
        v("CenterOfMass", CenterOfMass);
    }

protected:
    void Start() override;
};

}  // namespace arena
