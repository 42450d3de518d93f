#pragma once

#include "engine/object/Behaviour.h"

namespace arena {

/// When first active, destroys its object `Delay` seconds of game time later (0 or less: at the
/// end of that frame).
class DestroyOnDelay : public engine::Behaviour {
public:
    const char* TypeName() const override { return "DestroyOnDelay"; }

    float Delay = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v("Delay", Delay);
    }

protected:
    void Start() override;
};

}  // namespace arena
