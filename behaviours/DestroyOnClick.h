#pragma once

#include "engine/object/Behaviour.h"

namespace arena {

/// Destroys its object (at the end of the frame) when the pointer is pressed over its collider.
class DestroyOnClick : public engine::Behaviour {
public:
    const char* TypeName() const override { return "DestroyOnClick"; }

    void OnMouseDown() override;

    template <class V>
    void Reflect(V&) {}
};

}  // namespace arena
