#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A pressable interface element. The event system (EventSystem) presses it when the pointer
/// goes down over it (the top-most raycast target under the pointer is it or lies below it) and
/// clicks it when the pointer is released over it again; `onClick` then runs. A button takes
/// the pointer only while it is active, enabled, `interactable` and inside interactable canvas
/// groups. It tints its target graphic (the Graphic on its own object when none is set) with
/// normalColor, pressedColor while held down with the pointer over it, or disabledColor while it
/// cannot take the pointer; the tint is refreshed at once on changes it sees and every LateUpdate.
class Button : public Behaviour {
public:
    const char* TypeName() const override { return "Button"; }

private:
    // shared so a raise outlives a listener that destroys the button at once
    std::shared_ptr<Event<>> onClickHolder_ = std::make_shared<Event<>>();

public:
    /// Raised on each click, after the release; listeners may destroy the button.
    Event<>& onClick = *onClickHolder_;
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Active, enabled, interactable and inside interactable groups.
    bool IsInteractable() const;
    /// Held down by the pointer (whether or not the pointer is over it right now).
    bool isPressed() const { return pressed_; }
    /// The tint for the current state.
    Color currentTint() const;
    /// targetGraphic, or the Graphic on this object when none is set; null without either.
    Graphic* graphic() const;

    // Called by the event system.
    void OnPointerDown();
    /// `over`: the pointer was released over this button (a click when it is interactable).
    void OnPointerUp(bool over);
    /// The pointer moved onto (true) or off (false) the button while held down.
    void OnPointerHover(bool over);

    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void RefreshTint() const;

    bool pressed_ = false;
    bool over_ = false;
};

}  // namespace engine
