#pragma once

#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A tinted picture filling its RectTransform's rectangle; with no sprite, a plain colour.
/// `sliced` draws the picture as nine patches (corners kept at their size, edges and middle
/// stretched) so a rounded panel keeps its corners at any size; a plain colour ignores it.
class Image : public Graphic {
public:
    const char* TypeName() const override { return "Image"; }

    std::string sprite;  ///< resource path of the picture; empty for a plain colour
    bool sliced = false;

    template <class V>
    void Reflect(V& v) {
        ReflectGraphic(v);
        v("sprite", sprite);
        v("sliced", sliced);
    }
};

}  // namespace engine
