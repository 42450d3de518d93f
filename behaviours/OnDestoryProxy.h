#pragma once

#include "behaviours/OnDestroyEvent.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// Raises `Callback` once when its object (or the component itself) is destroyed, so code
/// elsewhere learns of it without holding the object.
class OnDestoryProxy : public engine::Behaviour {
public:
    const char* TypeName() const override { return "OnDestoryProxy"; }

    OnDestroyEvent Callback;

    template <class V>
    void Reflect(V&) {}

protected:
    void OnDestroy() override;
};

}  // namespace arena
