#pragma once

#include <string>

#include "engine/platform/CursorDevice.h"

namespace engine {

/// The desktop's cursor device: a colour cursor made by SDL from the picture, freed when the
/// next one is shown, the system arrow is restored or the device goes (which restores the
/// arrow). Needs SDL video to be running while it holds a cursor. The first refusal is logged
/// as a warning, later ones are not.
class SdlCursor final : public CursorDevice {
public:
    SdlCursor() = default;
    ~SdlCursor() override;
    SdlCursor(const SdlCursor&) = delete;
    SdlCursor& operator=(const SdlCursor&) = delete;

    bool Show(const CursorImage& image, int hotspotX, int hotspotY, CursorMode mode) override;
    void ShowSystem() override;

private:
    void Refused(const std::string& why);

    void* cursor_ = nullptr;  // SDL_Cursor*
    bool warned_ = false;
};

}  // namespace engine
