#pragma once

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"

namespace engine {

/// Something drawn on a canvas inside its RectTransform's rectangle: an Image or a Text.
/// The drawn colour is `color` times the tint a Button on it sets (white without one), with
/// the alpha further multiplied by the effective CanvasGroup alpha (CanvasGroup::EffectiveAlpha).
/// Active and enabled graphics with `raycastTarget` take the pointer in the hit test
/// (EventSystem); the others are drawn only.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    /// Whether the pointer can hit it.
    bool raycastTarget = true;

    /// The tint a Button puts on its target graphic (white: none).
    Color tint() const { return tint_; }
    void SetTint(Color value) { tint_ = value; }
    /// `color` times the tint, component-wise; the colour to draw before the group alpha.
    Color drawColor() const {
        return Color(color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a);
    }

protected:
    template <class V>
    void ReflectGraphic(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

private:
    Color tint_ = Color::white();
};

}  // namespace engine
