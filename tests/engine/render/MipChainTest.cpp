#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

struct HalveCase {
    int width, height, channels;
    std::vector<uint8_t> pixels;
    int outWidth, outHeight;
    std::vector<uint8_t> expected;
};

TEST(MipChainTest, EachTexelIsTheRoundedMeanOfTheBlockUnderIt) {
    const HalveCase cases[] = {
        // 2x2 RGBA to one texel, per channel
        {2, 2, 4, {0, 10, 255, 255, 100, 20, 255, 255, 0, 30, 0, 255, 101, 40, 0, 255}, 1, 1, {50, 25, 128, 255}},
        // 4x2 single channel: two blocks side by side
        {4, 2, 1, {0, 4, 8, 8, 0, 4, 8, 9}, 2, 1, {2, 8}},
        // odd width: the last column is reused for the block past the edge
        {3, 2, 1, {10, 20, 90, 10, 20, 90}, 1, 1, {15}},
        // a row and a column shrink only along their long side
        {4, 1, 1, {0, 100, 200, 255}, 2, 1, {50, 228}},
        {1, 2, 1, {7, 9}, 1, 1, {8}},
        // 1x1 stays 1x1
        {1, 1, 4, {1, 2, 3, 4}, 1, 1, {1, 2, 3, 4}},
    };
    for (const HalveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.channels));
        const std::vector<uint8_t> out = HalveTexels(c.pixels.data(), c.width, c.height, c.channels);
        ASSERT_EQ(out.size(), static_cast<size_t>(c.outWidth * c.outHeight * c.channels));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(MipChainTest, AChainEndsAtOneTexelKeepingAFlatColour) {
    std::vector<uint8_t> level(64 * 16 * 4);
    for (size_t i = 0; i < level.size(); i += 4) {
        level[i] = 200;
        level[i + 1] = 100;
        level[i + 2] = 50;
        level[i + 3] = 255;
    }
    int w = 64, h = 16, levels = 0;
    while (w > 1 || h > 1) {
        level = HalveTexels(level.data(), w, h, 4);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++levels;
    }
    EXPECT_EQ(levels, 6);
    EXPECT_EQ(level, (std::vector<uint8_t>{200, 100, 50, 255}));
}

}  // namespace
}  // namespace engine
