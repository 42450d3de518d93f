#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"
#include "engine/text/TextAnchor.h"

namespace engine {

/// A text label in the 3-D scene (names over heads). It holds the text and its look; the
/// renderer lays out the glyphs.
class TextMesh : public Component {
public:
    const char* TypeName() const override { return "TextMesh"; }

    const std::string& text() const { return text_; }
    void set_text(const std::string& value) { text_ = value; }

    Color color = Color::white();
    /// Font size in points; 0 uses the font's own size.
    int fontSize = 0;
    /// World size of one font unit.
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;

    template <class V>
    void Reflect(V& v) {
        v("text", text_);
        v("color", color);
        v("fontSize", fontSize);
        v("characterSize", characterSize);
        v("anchor", anchor);
        if constexpr (V::IsReader) {
            auto fail = [&](const char* field, const char* problem) {
                throw SerializationError(v.context().Describe(v.path() + "." + field, problem));
            };
            if (fontSize < 0) fail("fontSize", "must not be negative");
            if (!(characterSize > 0.0f)) fail("characterSize", "must be positive");
            const int a = static_cast<int>(anchor);
            if (a < 0 || a > 8) fail("anchor", "expected 0 (UpperLeft) to 8 (LowerRight)");
        }
    }

private:
    std::string text_;
};

}  // namespace engine
