#pragma once

#include "engine/math/Rect.h"

namespace engine {

/// The drawing surface's size in pixels, its density and the safe area (the part not covered by
/// notches or system bars). Kept per engine; the platform window sets it, tests may too.
/// Defaults: 1280x720, 96 dpi, the safe area is the whole screen. Without an engine the getters
/// answer the defaults.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    /// The explicit safe area clipped to the screen, or the whole screen when none was set.
    static Rect safeArea();

    /// Sizes below one pixel (a minimised window) are ignored so the layout keeps its last size.
    static void SetSize(int widthPixels, int heightPixels);
    static void SetDpi(float dotsPerInch);
    static void SetSafeArea(const Rect& area);
    /// A safe area given as insets in pixels from each edge (a notch on top, a bar below), kept
    /// as insets so that it follows later size changes; negative insets count as 0.
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);
    /// Back to "the whole screen".
    static void ClearSafeArea();
};

}  // namespace engine
