/*
 * Turns an RGBA picture into an SDL colour cursor and holds on to the last one it set. Show
 * finishes the new cursor before it lets go of the old, so a picture that fails leaves the shown
 * cursor as it was. ShowSystem goes back to SDL's default, and the destructor does the same before
 * it withdraws as the current device.
 */
#include "engine/platform/SdlCursor.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

SdlCursor::~SdlCursor() {
    ShowSystem();
    if (CursorDevice::current() == this) CursorDevice::SetCurrent(nullptr);
}

bool SdlCursor::Show(const CursorImage& image, int hotspotX, int hotspotY, CursorMode) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    // SDL copies the pixels into the cursor, so the surface only borrows them for the call
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Refused(std::string("no surface for the picture: ") + SDL_GetError());
        return false;
    }
    // SDL refuses a hotspot outside the picture, so it is clamped: at 32 pixels wide, 40 becomes
    // 31.
    SDL_Cursor* made = SDL_CreateColorCursor(surface, std::clamp(hotspotX, 0, image.width - 1),
                                             std::clamp(hotspotY, 0, image.height - 1));
    SDL_FreeSurface(surface);
    if (!made) {
        Refused(std::string("the system refused the picture: ") + SDL_GetError());
        return false;
    }
    // Set before the old one is freed, because freeing the active cursor makes SDL switch to its
    // default.
    SDL_SetCursor(made);
    if (cursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    cursor_ = made;
    return true;
}

void SdlCursor::Refused(const std::string& why) {
    // a driver without cursors (the offscreen one) refuses every picture alike
    if (warned_) return;
    warned_ = true;
    Log::Warning("cursor: " + why + "; the system cursor stays");
}

void SdlCursor::ShowSystem() {
    if (!cursor_) return;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    cursor_ = nullptr;
}

}  // namespace engine
