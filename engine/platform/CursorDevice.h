#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// How a custom cursor is shown: Auto lets the platform use its hardware cursor where it has
/// one; ForceSoftware asks for a cursor drawn by the program. The desktop back-end has only
/// the system's colour cursor and shows both modes with it.
enum class CursorMode { Auto = 0, ForceSoftware = 1 };

/// A cursor picture: `width` x `height` RGBA pixels, rows from the top.
struct CursorImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Where cursor changes go: the desktop window's SDL cursor, or nothing (headless runs have no
/// device). One device is current for the process; the window connection makes its own current
/// and the window takes it away again when it closes. Main thread only.
class CursorDevice {
public:
    virtual ~CursorDevice() = default;
    /// Shows `image` with its hotspot (pixels from the picture's top left, inside it); false
    /// when the platform refused it, the previous cursor then stays.
    virtual bool Show(const CursorImage& image, int hotspotX, int hotspotY, CursorMode mode) = 0;
    /// Back to the system's own arrow.
    virtual void ShowSystem() = 0;

    /// The current device, or null.
    static CursorDevice* current();
    /// Makes `device` current (null: none) and returns the one before.
    static CursorDevice* SetCurrent(CursorDevice* device);
    /// Grows by one at every SetCurrent, so that what was shown on an earlier device is not
    /// taken for what a new one shows.
    static unsigned generation();
};

}  // namespace engine
