/*
 * Keeps the screen's metrics as a service of the current world, so each world has its own. Getters
 * fall back to a constant default state when there is no world, while setters go through
 * World::Current().
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/object/World.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    std::optional<Rect> safeArea;
};

const ScreenState& Current() {
    static const ScreenState defaults;
    World* world = World::CurrentOrNull();
    return world ? world->Service<ScreenState>() : defaults;
}

ScreenState& Mutable() {
    return World::Current().Service<ScreenState>();
}

}  // namespace

int Screen::width() {
    return Current().width;
}
int Screen::height() {
    return Current().height;
}
float Screen::dpi() {
    return Current().dpi;
}

Rect Screen::safeArea() {
    const ScreenState& s = Current();
    const Rect full(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    if (!s.safeArea) return full;
    const float x0 = std::clamp(s.safeArea->x, 0.0f, full.width);
    const float y0 = std::clamp(s.safeArea->y, 0.0f, full.height);
    // Using x0 as the lower bound keeps the width from going negative. On a 1280 wide screen, an
    // area starting at 1300 collapses to zero width at 1280.
    const float x1 = std::clamp(s.safeArea->xMax(), x0, full.width);
    const float y1 = std::clamp(s.safeArea->yMax(), y0, full.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Screen::SetSize(int widthPixels, int heightPixels) {
    if (widthPixels < 1 || heightPixels < 1) return;
    ScreenState& s = Mutable();
    s.width = widthPixels;
    s.height = heightPixels;
}

void Screen::SetDpi(float dotsPerInch) {
    // The comparison also rejects NaN.
    if (dotsPerInch > 0.0f) Mutable().dpi = dotsPerInch;
}

void Screen::SetSafeArea(const Rect& area) {
    // Stored unclipped; safeArea() clips on each read, so a later SetSize is respected.
    Mutable().safeArea = area;
}

void Screen::ClearSafeArea() {
    Mutable().safeArea.reset();
}

}  // namespace engine
