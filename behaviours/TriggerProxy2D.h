#pragma once

#include "behaviours/OnTriggerEnter2DEvent.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// Raises `Callback` with the other collider whenever a 2D collider starts overlapping a trigger
/// it takes part in (its own trigger, or another's that its object enters).
class TriggerProxy2D : public engine::Behaviour {
public:
    const char* TypeName() const override { return "TriggerProxy2D"; }

    OnTriggerEnter2DEvent Callback;

    template <class V>
    void Reflect(V&) {}

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace arena
