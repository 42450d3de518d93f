/*
 * Turns pointer events into clicks and a tint. The pointer callbacks and OnDisable update the held
 * and over flags, then call RefreshTint, which derives the colour from them and IsInteractable.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

Color Button::currentTint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ && over_ ? pressedColor : normalColor;
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Button::RefreshTint() const {
    if (Graphic* g = graphic()) g->SetTint(currentTint());
}

void Button::OnPointerDown() {
    pressed_ = true;
    over_ = true;
    RefreshTint();
}

void Button::OnPointerHover(bool over) {
    over_ = over;
    RefreshTint();
}

void Button::OnPointerUp(bool over) {
    // Decided before the flags are cleared. A button disabled while held has already lost
    // pressed_, so its release is no click.
    const bool click = pressed_ && over && IsInteractable();
    pressed_ = false;
    over_ = false;
    RefreshTint();
    // last: a listener may destroy this button
    if (click) {
        std::shared_ptr<Event<>> keep = onClickHolder_;
        keep->Invoke();
    }
}

void Button::OnDisable() {
    pressed_ = false;
    over_ = false;
    RefreshTint();
}

// Catches changes that call nothing here, such as a new normalColor.
void Button::LateUpdate() {
    RefreshTint();
}

}  // namespace engine
