#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/platform/CursorDevice.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"

namespace arena {

/// A game mouse cursor: from its first frame it shows CursorSprite with hotspot CursorCenter
/// (pixels from the picture's top left), and every physics step CursorClickedSprite with
/// CursorClickerCenter while the primary button is held, else CursorSprite again; CursorMode
/// goes with every change. Disabling it restores the system cursor. Sprites are resource paths
/// of pictures. Headless there is no cursor and the calls do nothing.
class MouseCursor : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MouseCursor"; }

    std::string CursorSprite;
    engine::Vector2 CursorCenter;
    std::string CursorClickedSprite;
    engine::Vector2 CursorClickerCenter;
    engine::CursorMode CursorMode = engine::CursorMode::Auto;

    template <class V>
    void Reflect(V& v) {
        v("CursorSprite", CursorSprite);
        v("CursorCenter", CursorCenter);
        v("CursorClickedSprite", CursorClickedSprite);
        v("CursorClickerCenter", CursorClickerCenter);
        v("CursorMode", CursorMode);
        if constexpr (V::IsReader) {
            const int mode = static_cast<int>(CursorMode);
            if (mode < 0 || mode > 1)
                throw engine::SerializationError(v.context().Describe(
                    v.path() + ".CursorMode", "expected 0 (Auto) or 1 (ForceSoftware)"));
        }
    }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
};

}  // namespace arena
