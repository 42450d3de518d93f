#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/text/FontChain.h"

namespace engine {

/// One glyph placed by a layout, in pixels with y up from the first line's baseline, and where
/// its picture is in the atlas (UVs).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    float width = 0;       ///< widest line
    float height = 0;      ///< lines * line height
    float ascent = 0;      ///< first baseline below the top
    float lineHeight = 0;
    int missingGlyphs = 0; ///< code points no font has (drawn as the first font's box)
    bool brokeWords = false; ///< a word of a spaced script had to be split to fit the width
};

/// Text for every drawn string: a fallback chain per pixel size and one glyph atlas texture
/// (coverage bytes, sampled as white with that alpha) filled on demand. A full atlas is cleared and refilled;
/// layouts made before that must be made again, which the renderer does every frame anyway.
class TextSystem {
public:
    explicit TextSystem(RenderDevice& device);
    ~TextSystem();

    bool hasFonts() const { return hasFonts_; }
    /// Lays out UTF-8 text ('\n' breaks lines; with `maxWidth` > 0 lines also wrap at spaces, or
    /// between any two characters of a word wider than that) at `pixelSize` (rounded to a cached size and
    /// scaled), lines aligned left (0), centred (0.5) or right (1) within the widest line.
    TextLayoutResult Layout(const std::string& text, float pixelSize, float align = 0.0f, bool bold = false,
                            float maxWidth = 0.0f);
    /// The size Layout would give the same text (width, height, ascent, line height, missing
    /// glyphs, broken words) with no quads, from glyph metrics alone: nothing is rasterised or
    /// added to the atlas, so best-fit searches over many sizes stay cheap.
    TextLayoutResult Measure(const std::string& text, float pixelSize, bool bold = false, float maxWidth = 0.0f);
    /// Sends glyphs added since the last call to the atlas texture.
    void Upload();
    TextureHandle atlas() const { return texture_; }
    /// The atlas coverage as filled so far (one byte a texel, rows bottom-up), for tests.
    const std::vector<uint8_t>& atlasPixels() const { return pixels_; }
    int atlasSize() const { return kAtlasSize; }

    /// Renders one code point of `font` of the chain at `pixelSize` as 8-bit coverage (rows top
    /// down); a code point the font lacks gives the font's own missing-glyph picture.
    static std::vector<uint8_t> RenderGlyphCoverage(const FontChain& chain, int font, char32_t c, int* width,
                                                    int* height);

private:
    static constexpr int kAtlasSize = 1024;
    struct Glyph {
        float u0, v0, u1, v1;
        int width, height;   // bitmap pixels
        int offsetY;         // bitmap top below the baseline's ascent line
        int advance;
        int bearingX;
    };
    struct Key {
        char32_t c;
        int size;
        bool bold;
        bool operator<(const Key& o) const {
            return c != o.c ? c < o.c : size != o.size ? size < o.size : bold < o.bold;
        }
    };
    FontChain& Chain(int size, bool bold);
    const Glyph* Find(char32_t c, int size, bool bold);
    bool Place(int w, int h, int* x, int* y);
    void Clear();

    RenderDevice& device_;
    bool hasFonts_ = false;
    std::map<std::pair<int, bool>, std::unique_ptr<FontChain>> chains_;
    std::map<Key, Glyph> glyphs_;
    std::map<Key, Glyph> metrics_;  // advances only (no picture), for Measure
    bool measuring_ = false;
    std::vector<uint8_t> pixels_;
    TextureHandle texture_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int dirtyMinY_ = kAtlasSize, dirtyMaxY_ = 0;
};

}  // namespace engine
