#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

/// A tinted picture filling its RectTransform's rectangle; with no sprite, a plain colour.
class Image : public Behaviour {
public:
    const char* TypeName() const override { return "Image"; }

    Color color = Color::white();
    std::string sprite;  ///< resource path of the picture; empty for a plain colour
    /// Whether the pointer can hit it (pointer-over-interface tests).
    bool raycastTarget = true;

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("sprite", sprite);
        v("raycastTarget", raycastTarget);
    }
};

}  // namespace engine
