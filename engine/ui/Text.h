#pragma once

#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"
#include "engine/text/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A screen-space text label laid out inside its RectTransform's rectangle. It holds the text
/// and its look; the renderer lays out the glyphs. `alignment` is the point of the rectangle
/// the text block sits at. With `resizeTextForBestFit` the renderer picks the largest size in
/// resizeTextMinSize..resizeTextMaxSize at which the text fits the rectangle (the minimum when
/// nothing fits) and `fontSize` is ignored. Lines wrap at the rectangle's width. Unlike images,
/// labels do not take the pointer unless `raycastTarget` is set.
class Text : public Graphic {
public:
    const char* TypeName() const override { return "Text"; }

    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void set_text(const std::string& value) { text_ = value; }

    /// Resource path of the font; empty uses the default font and its fallbacks.
    std::string font;
    /// Size in canvas units (pixels at scale factor 1).
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    template <class V>
    void Reflect(V& v) {
        ReflectGraphic(v);
        v("text", text_);
        v("font", font);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("resizeTextForBestFit", resizeTextForBestFit);
        v("resizeTextMinSize", resizeTextMinSize);
        v("resizeTextMaxSize", resizeTextMaxSize);
        if constexpr (V::IsReader) {
            auto fail = [&](const char* field, const char* problem) {
                throw SerializationError(v.context().Describe(v.path() + "." + field, problem));
            };
            if (fontSize <= 0) fail("fontSize", "must be positive");
            const int a = static_cast<int>(alignment);
            if (a < 0 || a > 8) fail("alignment", "expected 0 (UpperLeft) to 8 (LowerRight)");
            if (resizeTextMinSize <= 0) fail("resizeTextMinSize", "must be positive");
            if (resizeTextMaxSize < resizeTextMinSize)
                fail("resizeTextMaxSize", "must not be below resizeTextMinSize");
        }
    }

private:
    std::string text_;
};

}  // namespace engine
