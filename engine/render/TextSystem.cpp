/*
 * Turns UTF-8 strings into textured quads that all sample one glyph atlas, kept as coverage bytes
 * in memory and mirrored into a device texture. Layout walks the decoded characters and asks Find
 * for each glyph; on a miss Find rasterises it, reserves a spot through Place and copies it into
 * the memory copy. The texture lags behind until Upload sends the changed rows, so Upload belongs
 * after the frame's layouts and before the draws that sample the atlas. Measure runs the same
 * Layout code with a flag that stops Find at the glyph's advance.
 */
#include "engine/render/TextSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/text/detail/TtfLibrary.h"

namespace engine {

namespace {

// sizes glyphs are rasterised at; a request between two is drawn from the larger, scaled down
constexpr int kSizes[] = {10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 88, 104, 128};

// Picks the first size no more than half a pixel below the request, which relies on kSizes being
// in ascending order. A request of 14.4 takes 14 and is enlarged slightly; 14.6 takes 16 and is
// scaled down.
int CachedSize(float pixelSize) {
    for (int s : kSizes)
        if (static_cast<float>(s) >= pixelSize - 0.5f) return s;
    // Requests above 128.5 end here and Layout enlarges the 128 pixel glyphs: 256 gives a scale of
    // 2.
    return kSizes[std::size(kSizes) - 1];
}

}  // namespace

TextSystem::TextSystem(RenderDevice& device) : device_(device) {
    // Memory copy and texture start with the same zeros, so the dirty range can start empty and
    // Upload sends later changes only.
    pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    TextureDesc d;
    d.width = d.height = kAtlasSize;
    // one byte of coverage a texel, sampled as white with that alpha
    d.format = TextureFormat::R8;
    d.coverage = true;
    d.pixels = pixels_.data();
    d.linearFilter = true;
    texture_ = device_.CreateTexture(d);
    hasFonts_ = !FontChain::InstalledFiles().empty();
    if (!hasFonts_) Log::Warning("text: no font of the chain (DejaVu Sans, Droid Sans Fallback) is installed");
}

// The device is held by reference and has to outlive this object.
TextSystem::~TextSystem() { device_.DestroyTexture(texture_); }

// The map holds pointers, so a returned chain keeps its address while chains for other sizes are
// added.
FontChain& TextSystem::Chain(int size, bool bold) {
    auto& slot = chains_[{size, bold}];
    if (!slot) slot = std::make_unique<FontChain>(size, bold);
    return *slot;
}

// Empties the atlas and forgets where its glyphs were, so pointers Find returned from glyphs_
// before this dangle. metrics_ stays, because advances do not depend on the atlas. The whole
// texture is marked dirty since old pictures must vanish from it too.
void TextSystem::Clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    dirtyMinY_ = 0;
    dirtyMaxY_ = kAtlasSize;
}

// Packs glyphs left to right on shelves, with a one-texel gap that keeps linear filtering from
// picking up a neighbour. A first 10x12 glyph lands at (1, 1) and the next at x = 12; once the row
// is full, the next shelf starts at y = 1 + 12 + 1 = 14. On false, x and y are not written.
bool TextSystem::Place(int w, int h, int* x, int* y) {
    // A side above 1022 cannot fit even an empty atlas with its borders, so this fails before the
    // shelves are touched.
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Any failure returns an empty vector with width and height 0, which Find treats as a glyph
// without a picture.
std::vector<uint8_t> TextSystem::RenderGlyphCoverage(const FontChain& chain, int font, char32_t c, int* width,
                                                     int* height) {
    *width = *height = 0;
    if (font < 0 || font >= chain.fontCount()) return {};
    auto* f = static_cast<TTF_Font*>(chain.font(font));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = detail::Ttf().renderGlyph32Blended(f, static_cast<Uint32>(c), white);
    if (!s) return {};
    // a blended glyph comes as 32-bit ARGB pixels; any other layout is converted to that first
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The conversion makes a second surface, so the first is freed whether or not it
        // succeeded.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return {};
        s = argb;
    }
    *width = s->w;
    *height = s->h;
    std::vector<uint8_t> out(static_cast<size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, as a surface row may be longer than its visible pixels. Alpha
        // is the top byte: 0x80FFFFFF gives a coverage of 128.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                                          static_cast<size_t>(y) * s->pitch);
        // coverage is the glyph's alpha; colour emoji lose their colours and draw in the text's
        // colour
        for (int x = 0; x < s->w; ++x) out[static_cast<size_t>(y) * s->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

// Returns null when the chain has no fonts or the glyph is too big for an empty atlas. The pointer
// holds until the atlas is cleared, so use it before the next call.
const TextSystem::Glyph* TextSystem::Find(char32_t c, int size, bool bold) {
    const Key key{c, size, bold};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Entries in metrics_ have no picture, so they may answer while measuring but not for a real
    // layout, which would then draw nothing.
    if (measuring_)
        if (auto it = metrics_.find(key); it != metrics_.end()) return &it->second;
    FontChain& chain = Chain(size, bold);
    if (chain.empty()) return nullptr;
    int font = chain.FontFor(c);
    if (font < 0) font = 0;  // the first font's box: visible, and counted as missing
    auto* f = static_cast<TTF_Font*>(chain.font(font));
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    detail::Ttf().glyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
    if (measuring_) {
        // Width stays 0, so Layout advances the pen and makes no quad.
        Glyph m{};
        m.advance = advance;
        return &metrics_.emplace(key, m).first->second;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> coverage = RenderGlyphCoverage(chain, font, c, &w, &h);
    Glyph g{};
    g.advance = advance;
    g.bearingX = 0;
    // a glyph's picture spans its font's line from the ascent down; line fonts up by ascent
    g.offsetY = chain.ascent() - detail::Ttf().fontAscent(f);
    g.width = w;
    g.height = h;
    // A glyph without a picture skips the atlas but is still cached below, so its advance is not
    // looked up again.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!Place(w, h, &x, &y)) {
            // The atlas is full: start over and try once more. The glyph being added is a local,
            // so clearing the map does not lose it.
            Clear();
            if (!Place(w, h, &x, &y)) return nullptr;
        }
        // atlas rows are bottom-up; the bitmap is top-down
        for (int row = 0; row < h; ++row) {
            // With y = 1 and h = 3, bitmap row 0 goes to atlas row 3 and row 2 to atlas row 1.
            const int ay = y + (h - 1 - row);
            for (int col = 0; col < w; ++col)
                pixels_[static_cast<size_t>(ay) * kAtlasSize + x + col] = coverage[static_cast<size_t>(row) * w + col];
        }
        dirtyMinY_ = std::min(dirtyMinY_, y);
        dirtyMaxY_ = std::max(dirtyMaxY_, y + h);
        const float inv = 1.0f / kAtlasSize;
        g.u0 = x * inv;
        g.u1 = (x + w) * inv;
        g.v0 = y * inv;        // bottom of the picture
        g.v1 = (y + h) * inv;  // top
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Works in two passes: glyphs are placed with each line starting at x = 0, then the lines are
// shifted for alignment once the widest is known. A size of zero or less gives an empty result.
TextLayoutResult TextSystem::Layout(const std::string& text, float pixelSize, float align, bool bold,
                                    float maxWidth) {
    TextLayoutResult r;
    if (pixelSize <= 0) return r;
    const int size = CachedSize(pixelSize);
    // A request of 30 uses the 32 pixel glyphs at a scale of 0.9375.
    const float scale = pixelSize / static_cast<float>(size);
    FontChain& chain = Chain(size, bold);
    r.lineHeight = static_cast<float>(chain.lineHeight()) * scale;
    r.ascent = static_cast<float>(chain.ascent()) * scale;
    if (chain.empty()) return r;

    // A line's quads run from its first index to the next line's first, so a blank line has an
    // empty range.
    struct Line {
        size_t first;
        float width;
    };
    std::vector<Line> lines;
    size_t lineStart = 0;
    float pen = 0;
    float baseline = 0;
    // where the word after the line's last space starts (quad index, pen), and the line's width
    // up to that space
    bool haveSpace = false;
    size_t wordQuad = 0;
    float wordPen = 0, widthBeforeSpace = 0;
    // Closes the current line; the caller resets the pen, since a carried word leaves it above
    // zero. The baseline falls because y points up.
    auto newLine = [&](float width, size_t nextFirst) {
        lines.push_back({lineStart, width});
        r.width = std::max(r.width, width);
        lineStart = nextFirst;
        baseline -= r.lineHeight;
        haveSpace = false;
    };
    for (char32_t c : DecodeUtf8(text)) {
        if (c == U'\n') {
            newLine(pen, r.quads.size());
            pen = 0;
            continue;
        }
        if (c == U'\r') continue;
        if (chain.FontFor(c) < 0 && c != U' ') ++r.missingGlyphs;
        const Glyph* g = Find(c, size, bold);
        if (!g) continue;
        const float advance = g->advance * scale;
        if (c == U' ') {
            haveSpace = true;
            widthBeforeSpace = pen;
            pen += advance;
            wordQuad = r.quads.size();
            wordPen = pen;
            continue;
        }
        // Half a pixel of slack absorbs rounding in the summed advances, and pen > 0 keeps a glyph
        // wider than the limit from leaving an empty line before it.
        if (maxWidth > 0 && pen + advance > maxWidth + 0.5f && pen > 0) {
            if (haveSpace) {
                // carry the unfinished word to the next line
                newLine(widthBeforeSpace, wordQuad);
                // With a limit of 100, a word begun at 65, the pen at 95 and an advance of 10, the
                // word's quads move left by 65 and the pen becomes 30.
                for (size_t q = wordQuad; q < r.quads.size(); ++q) {
                    r.quads[q].x0 -= wordPen;
                    r.quads[q].x1 -= wordPen;
                    r.quads[q].y0 -= r.lineHeight;
                    r.quads[q].y1 -= r.lineHeight;
                }
                pen -= wordPen;
            } else {
                // scripts written without spaces (Han, kana) break anywhere; others only in need
                if (c < 0x2E80) r.brokeWords = true;
                newLine(pen, r.quads.size());
                pen = 0;
            }
        }
        if (g->width > 0) {
            GlyphQuad q;
            q.x0 = pen;
            q.x1 = pen + g->width * scale;
            // With a baseline of 0, ascent 20, offset 3, height 24 and scale 1, the top is at 17
            // and the bottom at -7.
            q.y1 = baseline + r.ascent - g->offsetY * scale;
            q.y0 = q.y1 - g->height * scale;
            q.u0 = g->u0;
            q.u1 = g->u1;
            q.v0 = g->v0;
            q.v1 = g->v1;
            r.quads.push_back(q);
        }
        pen += advance;
    }
    // The last line has no break to close it; empty text therefore still counts as one line high.
    lines.push_back({lineStart, pen});
    r.width = std::max(r.width, pen);
    r.height = r.lineHeight * static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t end = i + 1 < lines.size() ? lines[i + 1].first : r.quads.size();
        // In a block 200 wide, a line of 120 moves by 40 when centred and by 80 when
        // right-aligned.
        const float shift = (r.width - lines[i].width) * align;
        for (size_t q = lines[i].first; q < end; ++q) {
            r.quads[q].x0 += shift;
            r.quads[q].x1 += shift;
        }
    }
    return r;
}

TextLayoutResult TextSystem::Measure(const std::string& text, float pixelSize, bool bold, float maxWidth) {
    measuring_ = true;
    TextLayoutResult r = Layout(text, pixelSize, 0.0f, bold, maxWidth);
    measuring_ = false;
    // Glyphs already in the atlas come back with their pictures even while measuring, so some
    // quads may have been made.
    r.quads.clear();
    return r;
}

// Sends full-width rows, so the source bytes are contiguous. Rows 1 to 24 give y = 1 and h = 24;
// an empty range, minimum above maximum, sends nothing.
void TextSystem::Upload() {
    if (dirtyMaxY_ <= dirtyMinY_) return;
    const int y = dirtyMinY_;
    const int h = std::min(kAtlasSize, dirtyMaxY_) - y;
    device_.UpdateTexture(texture_, 0, y, kAtlasSize, h, pixels_.data() + static_cast<size_t>(y) * kAtlasSize);
    dirtyMinY_ = kAtlasSize;
    dirtyMaxY_ = 0;
}

}  // namespace engine
