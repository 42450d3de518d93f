#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// The frame-time overlay: the real frame time, smoothed, as "12.3 ms (81 fps)" in dark blue
/// along the top of the screen's right half, drawn by the immediate-mode pass while the
/// component is active and enabled. A debugging aid; it allocates its text every pass.
class FPSDisplay : public engine::Behaviour {
public:
    const char* TypeName() const override { return "FPSDisplay"; }

    /// Smoothed unscaled frame time in seconds: each frame moves it a tenth of the way to the
    /// frame's time.
    float deltaTime = 0.0f;

    /// Where the label goes on a `width` x `height` pixel screen, in the interface's top-down
    /// pixels (y 0 is the top edge): from the middle to the right, 2 % of the height tall.
    static engine::Rect LabelRect(int width, int height);
    /// The font size on a screen `height` pixels tall: a twentieth of it.
    static int FontSize(int height) { return height / 20; }
    static engine::Color TextColor() { return engine::Color(0.0f, 0.0f, 0.5f, 1.0f); }
    /// The milliseconds with one decimal, then the rate rounded to a whole number.
    static std::string Text(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DrawLabel() const;
    int drawId_ = 0;
};

}  // namespace arena
