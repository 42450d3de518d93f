/*
 * Turns the screen's safe area into anchor fractions on its panel, once on creation and then
 * whenever a frame finds the area changed.
 */
#include "ui/CanvasSafeAreaResizer.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Screen.h"

namespace arena {

using namespace engine;

Rect CanvasSafeAreaResizer::GetSafeArea() {
    return Screen::safeArea();
}

void CanvasSafeAreaResizer::Awake() {
    Panel = Handle<RectTransform>(GetComponent<RectTransform>());
    Refresh();
}

void CanvasSafeAreaResizer::Update() {
    Refresh();
}

void CanvasSafeAreaResizer::Refresh() {
    const Rect safe = GetSafeArea();
    if (safe == LastSafeArea) return;
    LastSafeArea = safe;
    RectTransform* panel = Panel.get();
    if (!panel) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // On a 1000 x 2000 screen, a safe area at (0, 100) sized 1000 x 1800 gives anchors (0, 0.05)
    // and (1, 0.95).
    panel->anchorMin = Vector2(safe.x / w, safe.y / h);
    panel->anchorMax = Vector2((safe.x + safe.width) / w, (safe.y + safe.height) / h);
}

}  // namespace arena
