/*
 * Chooses the cursor picture by polling the primary button in each physics step, after Start has
 * set the resting one.
 */
#include "behaviours/MouseCursor.h"

#include "engine/input/Input.h"
#include "engine/ui/Cursor.h"

namespace arena {

using namespace engine;

void MouseCursor::Start() {
    Cursor::SetCursor(CursorSprite, CursorCenter, CursorMode);
}

// The picture is set again every step, whether or not the button changed, which also brings it
// back after a re-enable.
void MouseCursor::FixedUpdate() {
    if (Input::GetMouseButton(0))
        Cursor::SetCursor(CursorClickedSprite, CursorClickerCenter, CursorMode);
    else
        Cursor::SetCursor(CursorSprite, CursorCenter, CursorMode);
}

void MouseCursor::OnDisable() {
    Cursor::SetCursor("", Vector2::zero(), CursorMode);
}

}  // namespace arena
