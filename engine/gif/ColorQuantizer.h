#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// One RGB palette entry.
struct PaletteColor {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const PaletteColor&) const = default;
};

/// Builds a palette for a set of RGBA pictures by median cut over a 5-bit-per-channel
/// histogram, refined by weighted k-means (Lloyd) passes over the histogram's cells, and maps
/// pixels to it through a lazily filled 6-bit-per-channel nearest-colour table.
///
/// `quality` runs from 1 to 100: 100 reads every pixel and runs the most refinement passes,
/// lower values read every n-th pixel and refine less. A picture with no more distinct colours
/// than the palette has entries, each in its own histogram cell, comes back exactly.
class ColorQuantizer {
public:
    /// Palette of at most `maxColors` (1..256) entries for the given pictures, RGBA 8-bit each.
    static std::vector<PaletteColor> BuildPalette(const std::vector<const std::vector<uint8_t>*>& pictures,
                                                  int maxColors, int quality);

    explicit ColorQuantizer(std::vector<PaletteColor> palette);

    const std::vector<PaletteColor>& palette() const { return palette_; }
    /// Index of the palette entry nearest to the colour (squared RGB distance).
    uint8_t Nearest(int r, int g, int b);

private:
    uint8_t Search(int r, int g, int b) const;

    std::vector<PaletteColor> palette_;
    std::vector<int16_t> table_;  // 64^3 cells, -1 until first asked
};

}  // namespace engine
