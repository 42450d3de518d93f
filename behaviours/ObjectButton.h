#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"

namespace arena {

/// A clickable scene object: a press and release over its collider raise onClick, unless an
/// interface element is under the pointer at the release (a window's button over the object
/// takes the click instead).
class ObjectButton : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ObjectButton"; }

    engine::Event<> onClick;

    void OnMouseUpAsButton() override;

    template <class V>
    void Reflect(V&) {}
};

}  // namespace arena
