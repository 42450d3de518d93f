#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/platform/CursorDevice.h"

namespace engine {

/// The mouse cursor of the running program. SetCursor hands the picture to the current
/// CursorDevice (the desktop window's; none headless, where the calls do nothing). Pictures are
/// resource paths of PNG files, as sprites are, read once (when a device is there to show them)
/// and kept. Asking again for what the device already shows (the same picture, hotspot and
/// mode, or the system cursor) does not reach the device. Main thread only.
class Cursor {
public:
    /// Shows the picture at `texture` with `hotspot` in pixels from its top left as the cursor;
    /// an empty path restores the system cursor. A picture that cannot be read is logged once,
    /// naming the file, and the system cursor is shown instead.
    static void SetCursor(const std::string& texture, Vector2 hotspot, CursorMode mode);
    /// Forgets the pictures read so far (their files may have changed) and what is shown.
    static void ClearCache();
};

}  // namespace engine
