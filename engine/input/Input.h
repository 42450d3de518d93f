#pragma once

#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The primary pointer of the running engine, as of this frame's input phase. The primary
/// pointer is the first mouse button or the first touch; a touch also reads as mouse button 0.
/// Other buttons are not tracked and read as up. Without an engine everything reads as idle.
class Input {
public:
    /// Pressed during this frame.
    static bool GetMouseButtonDown(int button);
    /// Down now (also in the frame it was pressed).
    static bool GetMouseButton(int button);
    /// Released during this frame.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels, origin bottom left, y up, z = 0; kept after a release.
    static Vector3 mousePosition();
    /// 1 while a touch is down or was lifted in this frame, else 0 (a mouse is not a touch).
    static int touchCount();
    /// Touch `index` (only 0, the primary touch); throws std::out_of_range past touchCount().
    static Touch GetTouch(int index);
    /// The primary pointer is down, whatever its device.
    static bool IsPointerHeld();
};

}  // namespace engine
