#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/object/Handle.h"

namespace engine {

class Button;
class GameObject;
class Graphic;

/// Routes the primary pointer to interface elements. Hit testing looks at screen-space root
/// canvases (overlay and camera modes; world-space canvases never take the pointer) that are
/// active and enabled, higher sortingOrder first, and of equal orders the one met later in the
/// scene walk first; within a canvas tree the graphic drawn last (later sibling, deeper child:
/// depth-first pre-order, last wins) is on top. A graphic counts when it is active, enabled, a
/// raycastTarget, inside groups that block raycasts, and its rectangle contains the point.
///
/// Once per frame, in the input phase after the pointer state was read (kHookOrder), the
/// engine calls Update: a press goes to the nearest Button at or above the top-most hit graphic
/// (if it is interactable; a non-interactable one swallows the press); releasing over the
/// same button clicks it. Elements below the top-most hit never see the press.
class EventSystem {
public:
    static constexpr int kHookOrder = 110;

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The running engine's event system, or null without an engine.
    static EventSystem* current();

    /// The top-most graphic under `screenPosition` (pixels, origin bottom left), or null.
    static Graphic* Raycast(Vector2 screenPosition);
    /// Every hit graphic under `screenPosition`, top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPosition);
    /// Whether an interface element is under the pointer's current position (false without an
    /// engine). With `except`, a top-most hit on that object or below it does not count: the
    /// joystick passes itself so that only other elements (a button) keep it from starting.
    static bool IsPointerOverUIElement(const GameObject* except = nullptr);
    static bool IsPointerOverUIElement(Vector2 screenPosition, const GameObject* except = nullptr);

    /// The button held down by the pointer, or null.
    Button* pressedButton() const { return pressed_.get(); }

    /// Runs one frame's pointer routing; the engine's input hook calls it.
    void Update();

private:
    Handle<Button> pressed_;
};

}  // namespace engine
