#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decodes UTF-8; an invalid byte becomes U+FFFD and decoding goes on with the next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text);

/// The fonts text is drawn with, in fallback order: DejaVu Sans (Latin, Cyrillic, ...), Droid
/// Sans Fallback (Han, kana, Hangul), then an installed emoji font when there is one. Each code
/// point is drawn with the first font of the chain that has it. Main thread only; SDL_ttf is
/// started on first use.
class FontChain {
public:
    /// The chain's font files that exist on this system, in order (bold: the bold face of the
    /// first font where installed).
    static std::vector<std::filesystem::path> InstalledFiles(bool bold = false);

    /// Opens the font files of both chains (regular and bold) ahead of their first use, so the
    /// first text drawn does not wait for them; a start-up does this while the graphics come up.
    static void OpenInstalled();

    /// Opens the installed chain at `pixelSize`; empty (no fonts) when none is installed.
    FontChain(int pixelSize, bool bold = false);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    bool empty() const { return fonts_.empty(); }
    int pixelSize() const { return pixelSize_; }
    /// Index of the first font with a glyph for `c`, or -1.
    int FontFor(char32_t c) const;
    int fontCount() const { return static_cast<int>(fonts_.size()); }
    /// The opened TTF_Font* of index `i`, set to this chain's size, for the glyph atlas. Font
    /// files are opened once per process and shared by every chain, which sets its size on use.
    void* font(int i) const;
    /// Baseline-to-top and total line height of the first font (the line metrics of a run).
    int ascent() const;
    int lineHeight() const;

    /// The distinct code points of `texts` no font of the chain draws (spaces and controls
    /// excepted), in first-seen order. Every code point is missing when no font is installed.
    static std::vector<char32_t> UncoveredCodePoints(const std::vector<std::string>& texts);

private:
    int pixelSize_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    std::vector<void*> fonts_;
};

}  // namespace engine
