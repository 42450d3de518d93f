/*
 * Shrinks an image to half size by averaging 2x2 blocks, channel by channel.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> HalveTexels(const uint8_t* pixels, int width, int height, int channels) {
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * channels);
    // Clamping matters when a side is 1 texel: at width 1, column 2 * 0 + 1 becomes column 0 again
    // instead of reading past the row.
    auto at = [&](int x, int y, int c) {
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return static_cast<unsigned>(pixels[(static_cast<size_t>(y) * width + x) * channels + c]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before dividing rounds to nearest: a sum of 6 gives 2, not 1. Four
                // texels of 255 give 1022 / 4 = 255, so the cast cannot overflow.
                out[(static_cast<size_t>(y) * w + x) * channels + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace engine
