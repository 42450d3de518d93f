/*
 * Getters read and setters write one ScreenState taken from the current World, so the values
 * belong to that World. Without one, the getters answer from a constant default state. The safe
 * area is held as a rectangle or as insets, and setting either form drops the other; safeArea()
 * resolves it against the size at the time of the call.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/object/World.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    std::optional<Rect> safeArea;
    std::optional<std::array<float, 4>> insets;  // left, top, right, bottom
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
    Rect area = full;
    if (s.insets) {
        const auto& [left, top, right, bottom] = *s.insets;
        // The origin is bottom left, so y starts at the bottom inset: top 40 and bottom 20 on
        // 1280x720 give y 20, height 660.
        area = Rect(left, bottom, full.width - left - right, full.height - top - bottom);
    } else if (s.safeArea) {
        area = *s.safeArea;
    } else {
        return full;
    }
    const float x0 = std::clamp(area.x, 0.0f, full.width);
    const float y0 = std::clamp(area.y, 0.0f, full.height);
    // The lower bounds x0 and y0 keep the size from going negative: insets of 800 left and right
    // on width 1280 give x0 800 and xMax 480, so x1 becomes 800 and the width 0.
    const float x1 = std::clamp(area.xMax(), x0, full.width);
    const float y1 = std::clamp(area.yMax(), y0, full.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Screen::SetSize(int widthPixels, int heightPixels) {
    if (widthPixels < 1 || heightPixels < 1) return;
    ScreenState& s = Mutable();
    s.width = widthPixels;
    s.height = heightPixels;
}

void Screen::SetDpi(float dotsPerInch) {
    if (dotsPerInch > 0.0f) Mutable().dpi = dotsPerInch;
}

void Screen::SetSafeArea(const Rect& area) {
    ScreenState& s = Mutable();
    s.safeArea = area;
    s.insets.reset();
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    // NaN and infinite insets count as 0 too.
    auto inset = [](float f) { return std::isfinite(f) ? std::max(f, 0.0f) : 0.0f; };
    ScreenState& s = Mutable();
    s.insets = std::array<float, 4>{inset(left), inset(top), inset(right), inset(bottom)};
    s.safeArea.reset();
}

void Screen::ClearSafeArea() {
    ScreenState& s = Mutable();
    s.safeArea.reset();
    s.insets.reset();
}

}  // namespace engine
