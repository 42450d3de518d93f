#pragma once

#include "engine/math/Quaternion.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// When created, remembers the local rotation of its object's parent (no rotation for a root
/// object); every frame sets its own world rotation to that remembered rotation.
class LockRotation : public engine::Behaviour {
public:
    const char* TypeName() const override { return "LockRotation"; }

    engine::Quaternion _startRotation;

    template <class V>
    void Reflect(V& v) {
        v("_startRotation", _startRotation);
    }

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace arena
