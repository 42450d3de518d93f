/*
 * Loads the SDL_ttf shared library at run time and keeps its functions in one process-wide table
 * of pointers. Load fills the table under a lock and remembers the outcome. Ttf hands out the same
 * table without checking it, so a successful Load must come first.
 */
#include "engine/text/detail/TtfLibrary.h"

#include <mutex>

#include "engine/platform/RuntimeLibrary.h"

#ifndef STACKARENA_SDL2_TTF_LIBRARY
#define STACKARENA_SDL2_TTF_LIBRARY "libSDL2_ttf-2.0.so.0"
#endif

namespace engine::detail {

namespace {

TtfLibrary g_library;

}  // namespace

const TtfLibrary* TtfLibrary::Load(std::string& why) {
    static std::mutex mutex;
    static bool loaded = false;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    // A recorded failure is final: later calls report the same reason without trying again.
    if (!loaded && failure.empty()) {
        RuntimeLibrary file(STACKARENA_SDL2_TTF_LIBRARY);
        TtfLibrary& l = g_library;
        if (file.Open(failure) && file.Take("TTF_Init", l.init, failure) &&
            file.Take("TTF_WasInit", l.wasInit, failure) && file.Take("TTF_OpenFont", l.openFont, failure) &&
            file.Take("TTF_SetFontHinting", l.setFontHinting, failure) &&
            file.Take("TTF_SetFontSize", l.setFontSize, failure) &&
            file.Take("TTF_FontAscent", l.fontAscent, failure) &&
            file.Take("TTF_FontLineSkip", l.fontLineSkip, failure) &&
            file.Take("TTF_GlyphIsProvided32", l.glyphIsProvided32, failure) &&
            file.Take("TTF_GlyphMetrics32", l.glyphMetrics32, failure) &&
            file.Take("TTF_RenderGlyph32_Blended", l.renderGlyph32Blended, failure)) {
            loaded = true;
        } else {
            // Clears the pointers taken before the failing name, so none is left pointing into the
            // library closed next.
            l = TtfLibrary{};
            file.Close();
        }
    }
    if (!loaded) why = failure;
    return loaded ? &g_library : nullptr;
}

const TtfLibrary& Ttf() { return g_library; }

}  // namespace engine::detail
