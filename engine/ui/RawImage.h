#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A tinted texture filling its RectTransform's rectangle, showing the part `uvRect` names
/// (x, y, width, height in texture coordinates, origin bottom left; values past 0..1 repeat the
/// texture, a negative size mirrors it). With no texture it draws nothing. A texture that cannot
/// be loaded draws magenta, as a sprite does.
class RawImage : public Graphic {
public:
    const char* TypeName() const override { return "RawImage"; }

    /// Resource path of the picture; empty for none.
    const std::string& texture() const { return texture_; }
    void set_texture(const std::string& value) { texture_ = value; }
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    template <class V>
    void Reflect(V& v) {
        ReflectGraphic(v);
        v("texture", texture_);
        v("uvRect", uvRect);
        if constexpr (V::IsReader)
            if (!std::isfinite(uvRect.x) || !std::isfinite(uvRect.y) ||
                !std::isfinite(uvRect.width) || !std::isfinite(uvRect.height))
                throw SerializationError(
                    v.context().Describe(v.path() + ".uvRect", "must be finite"));
    }

private:
    std::string texture_;
};

}  // namespace engine
