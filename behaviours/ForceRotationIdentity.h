#pragma once

#include "engine/object/Behaviour.h"

namespace arena {

/// Every frame sets its object's world rotation to no rotation, whatever its parents do.
class ForceRotationIdentity : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ForceRotationIdentity"; }

    template <class V>
    void Reflect(V&) {}

protected:
    void Update() override;
};

}  // namespace arena
