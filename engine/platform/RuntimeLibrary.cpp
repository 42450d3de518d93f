/*
 * Loads a shared library through SDL and looks up its functions, using one handle that is null
 * whenever nothing is loaded.
 */
#include "engine/platform/RuntimeLibrary.h"

#include <SDL.h>

namespace engine {

bool RuntimeLibrary::Open(std::string& why) {
    if (object_) return true;
    object_ = SDL_LoadObject(file_);
    if (!object_) why = std::string(file_) + ": " + SDL_GetError();
    return object_ != nullptr;
}

void* RuntimeLibrary::Function(const char* name, std::string& why) {
    void* f = object_ ? SDL_LoadFunction(object_, name) : nullptr;
    if (!f) why = std::string(file_) + ": " + (object_ ? SDL_GetError() : "not loaded");
    return f;
}

void RuntimeLibrary::Close() {
    if (object_) SDL_UnloadObject(object_);
    // A second Close then does nothing, and Open can load again.
    object_ = nullptr;
}

}  // namespace engine
