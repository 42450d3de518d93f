/*
 * Forwards a completed click to onClick unless the interface has the pointer.
 */
#include "behaviours/ObjectButton.h"

#include "engine/ui/EventSystem.h"

namespace arena {

void ObjectButton::OnMouseUpAsButton() {
    if (engine::EventSystem::IsPointerOverUIElement()) return;
    onClick.Invoke();
}

}  // namespace arena
