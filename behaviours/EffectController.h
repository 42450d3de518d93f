#pragma once

#include "engine/object/Behaviour.h"

namespace arena {

/// A one-shot effect (a knock-out burst): when first active it plays the audio source on its
/// object, if there is one, plays its particle system (the object's, else the first one below
/// it) and destroys the object once the particle system's main duration has passed in game
/// time. An object with no particle system has nothing to wait for and is destroyed at once
/// (the warning names it), so a faulty template leaves nothing behind.
class EffectController : public engine::Behaviour {
public:
    const char* TypeName() const override { return "EffectController"; }

    template <class V>
    void Reflect(V&) {}

protected:
    void Start() override;
};

}  // namespace arena
