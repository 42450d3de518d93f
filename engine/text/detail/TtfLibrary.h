#pragma once

#include <SDL_ttf.h>

#include <string>

namespace engine::detail {

/// SDL2_ttf, loaded when text is first needed rather than linked: it brings FreeType, HarfBuzz,
/// GLib and half a dozen more libraries, and loading them at process start would delay the first
/// frame; a windowed run opens the fonts (and so this library) while the graphics come up. The
/// calls are SDL_ttf's own, taken by name, with the types of the header built against.
class TtfLibrary {
public:
    /// The loaded library, or null with `why` naming the file and SDL's reason. Loaded once per
    /// process and kept (its fonts stay open until the process ends). Safe from any thread.
    static const TtfLibrary* Load(std::string& why);

    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_WasInit) wasInit = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_SetFontHinting) setFontHinting = nullptr;
    decltype(&TTF_SetFontSize) setFontSize = nullptr;
    decltype(&TTF_FontAscent) fontAscent = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_GlyphIsProvided32) glyphIsProvided32 = nullptr;
    decltype(&TTF_GlyphMetrics32) glyphMetrics32 = nullptr;
    decltype(&TTF_RenderGlyph32_Blended) renderGlyph32Blended = nullptr;
};

/// The library's calls, set once FontChain has started it (every font handed out came from it);
/// null until then.
const TtfLibrary& Ttf();

}  // namespace engine::detail
