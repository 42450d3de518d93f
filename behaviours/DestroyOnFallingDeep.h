#pragma once

#include "engine/object/Behaviour.h"

namespace arena {

/// Removes what falls out of the world: every physics step, while its object's world height is
/// below `DeathLine`, it calls Destroy, which destroys the object at the end of the frame.
/// Subclasses override Destroy to go another way (pool the object, say).
class DestroyOnFallingDeep : public engine::Behaviour {
public:
    const char* TypeName() const override { return "DestroyOnFallingDeep"; }

    float DeathLine = 0.0f;

    template <class V>
    void Reflect(V& v) {
        v("DeathLine", DeathLine);
    }

protected:
    void FixedUpdate() override;
    virtual void Destroy();
};

}  // namespace arena
