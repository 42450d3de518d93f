#include "engine/text/detail/TtfLibrary.h"

#include <SDL.h>

#include <mutex>

#ifndef STACKARENA_SDL2_TTF_LIBRARY
#define STACKARENA_SDL2_TTF_LIBRARY "libSDL2_ttf-2.0.so.0"
#endif

namespace engine::detail {

namespace {

TtfLibrary g_library;

template <class F>
bool Take(void* object, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    if (!out) why = std::string(STACKARENA_SDL2_TTF_LIBRARY) + ": " + SDL_GetError();
    return out != nullptr;
}

}  // namespace

const TtfLibrary* TtfLibrary::Load(std::string& why) {
    static std::mutex mutex;
    static bool loaded = false;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    if (!loaded && failure.empty()) {
        void* object = SDL_LoadObject(STACKARENA_SDL2_TTF_LIBRARY);
        TtfLibrary& l = g_library;
        if (!object) {
            failure = std::string(STACKARENA_SDL2_TTF_LIBRARY) + ": " + SDL_GetError();
        } else if (Take(object, "TTF_Init", l.init, failure) && Take(object, "TTF_WasInit", l.wasInit, failure) &&
                   Take(object, "TTF_OpenFont", l.openFont, failure) &&
                   Take(object, "TTF_SetFontHinting", l.setFontHinting, failure) &&
                   Take(object, "TTF_SetFontSize", l.setFontSize, failure) &&
                   Take(object, "TTF_FontAscent", l.fontAscent, failure) &&
                   Take(object, "TTF_FontLineSkip", l.fontLineSkip, failure) &&
                   Take(object, "TTF_GlyphIsProvided32", l.glyphIsProvided32, failure) &&
                   Take(object, "TTF_GlyphMetrics32", l.glyphMetrics32, failure) &&
                   Take(object, "TTF_RenderGlyph32_Blended", l.renderGlyph32Blended, failure)) {
            loaded = true;
        } else {
            l = TtfLibrary{};
            SDL_UnloadObject(object);
        }
    }
    if (!loaded) why = failure;
    return loaded ? &g_library : nullptr;
}

const TtfLibrary& Ttf() { return g_library; }

}  // namespace engine::detail
