#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/RequireComponents.h"
#include "engine/ui/Canvas.h"

namespace arena {

/// Binds the canvas on its object to the engine's main camera each time it is enabled, so a
/// screen-space camera canvas in a template needs no reference into the scene. With no main
/// camera at that moment the canvas is left without one (drawn as an overlay).
class CanvasScreenSpaceCameraAutoCamera : public engine::Behaviour {
public:
    using Requires = engine::RequireComponents<engine::Canvas>;
    const char* TypeName() const override { return "CanvasScreenSpaceCameraAutoCamera"; }

    template <class V>
    void Reflect(V&) {}

protected:
    void OnEnable() override;
};

}  // namespace arena
