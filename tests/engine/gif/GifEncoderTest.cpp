/*
 * Checks palette building and GIF writing against pictures made in memory. Scene supplies frames
 * that differ only in a moving square, so one source serves to measure colour error, frame
 * cropping and row order. The encoder tests write a file, decode it again with the support decoder
 * and compare pixels by signal-to-noise ratio, because a limited palette cannot hold the gradient
 * exactly. Refusals are judged by an empty or false result together with the text left in the
 * error string.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "support/GifDecode.h"
#include "support/TempDir.h"
#include "engine/gif/ColorQuantizer.h"
#include "engine/gif/GifEncoder.h"

using namespace engine;

namespace {

// a diagonal colour gradient with a bright square that moves right by 3 pixels a frame
std::vector<uint8_t> Scene(int w, int h, int frame) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Width and height must both be at least 2, since the gradient divides by w - 1 and h
            // - 1.
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            // The sine keeps blue between 68 and 188, inside the range of a byte.
            p[2] = static_cast<uint8_t>(128 + 60 * std::sin((x + y) * 0.1));
            p[3] = 255;
            // At frame 24, the last one used below, the square covers columns 76 to 85 and still
            // lies whole inside a picture 96 wide.
            const int left = 4 + frame * 3;
            if (x >= left && x < left + 10 && y >= 10 && y < 20) p[0] = 250, p[1] = 240, p[2] = 20;
        }
    return rgba;
}

}  // namespace

TEST(ColorQuantizer, FewColoursComeBackExactly) {
    // eight colours, each in a histogram cell of its own, spread over a picture in stripes
    const PaletteColor colours[] = {{0, 0, 0}, {255, 255, 255}, {200, 30, 30}, {30, 200, 30},
                                    {30, 30, 200}, {128, 128, 128}, {250, 200, 0}, {90, 0, 140}};
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 64 * 64; ++i) {
        // Runs of seven do not divide a row of 64, so the stripes shift from row to row and each
        // colour gets about 512 of the 4096 pixels.
        const PaletteColor& c = colours[(i / 7) % 8];
        rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
    }
    auto palette = ColorQuantizer::BuildPalette({&rgba}, 255, 100);
    // The limit is 255, but the palette must hold just the colours present, with no padding and no
    // near duplicates.
    ASSERT_EQ(palette.size(), 8u);
    ColorQuantizer quantizer(palette);
    for (const PaletteColor& c : colours) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        EXPECT_EQ(quantizer.palette()[quantizer.Nearest(c.r, c.g, c.b)], c);
    }
}

TEST(ColorQuantizer, GradientKeepsItsDetailAndQualityOrdersTheError) {
    const auto rgba = Scene(128, 96, 0);
    // Sends each pixel through the nearest palette entry and returns the signal-to-noise ratio
    // against the source in decibels, so a higher value means a smaller error.
    auto mapped = [&](int quality, size_t maxColors) {
        ColorQuantizer q(ColorQuantizer::BuildPalette({&rgba}, static_cast<int>(maxColors), quality));
        EXPECT_LE(q.palette().size(), maxColors);
        std::vector<uint8_t> out(rgba.size());
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const PaletteColor& c = q.palette()[q.Nearest(rgba[i], rgba[i + 1], rgba[i + 2])];
            out[i] = c.r, out[i + 1] = c.g, out[i + 2] = c.b, out[i + 3] = 255;
        }
        return testsupport::PsnrDb(rgba, out);
    };
    const double best = mapped(100, 255);
    EXPECT_GT(best, 30.0);
    // Six decibels is about a factor of two in root mean square error.
    EXPECT_GT(best, mapped(100, 16) + 6);  // a small palette is plainly worse
    // Quality 100 may trail quality 10 by up to half a decibel, which leaves room for chance
    // differences between two good palettes.
    EXPECT_GE(best + 0.5, mapped(10, 255));
}

TEST(GifEncoder, DecodesToTheSourceFramesWithLoopDelaysAndCroppedChanges) {
    const int w = 96, h = 64, count = 25;
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < count; ++f) frames.push_back(Scene(w, h, f));
    GifEncodeOptions options;
    options.width = w, options.height = h;
    testsupport::TempDir dir;
    const auto file = dir.path() / "out.gif";
    std::string error;
    ASSERT_TRUE(GifEncoder::Write(frames, options, file, &error)) << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left

    testsupport::DecodedGif gif;
    ASSERT_TRUE(testsupport::DecodeGif(file, gif, error)) << error;
    EXPECT_EQ(gif.width, w);
    EXPECT_EQ(gif.height, h);
    EXPECT_TRUE(gif.loops);
    // A repeat count of 0 in the loop extension means the animation plays for ever.
    EXPECT_EQ(gif.repeat, 0);
    ASSERT_EQ(gif.frames.size(), frames.size());
    int firstSecond = 0;
    for (int f = 0; f < count; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // GIF delays are whole hundredths of a second and a twelfth of a second is 8.33 of them,
        // so the encoder has to mix 8s and 9s. Eight 8s and four 9s make 64 + 36 = 100, which is
        // why the first twelve must add up to one second without drift.
        EXPECT_TRUE(gif.delays[f] == 8 || gif.delays[f] == 9) << gif.delays[f];
        if (f < 12) firstSecond += gif.delays[f];
        EXPECT_GT(testsupport::PsnrDb(frames[f], gif.frames[f]), 30.0);
    }
    EXPECT_EQ(firstSecond, 100);  // 12 frames a second exactly
    // only the moving square changes after the first frame
    EXPECT_EQ(gif.croppedFrames, count - 1);

    // rows given bottom-up come out the same way up
    std::vector<std::vector<uint8_t>> flipped;
    for (const auto& frame : frames) {
        std::vector<uint8_t> rows(frame.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(frame.begin() + static_cast<long>(y) * w * 4, w * 4,
                        rows.begin() + static_cast<long>(h - 1 - y) * w * 4);
        flipped.push_back(std::move(rows));
    }
    options.rowsBottomUp = true;
    // The comparison is byte for byte, so the row order may change nothing else in the output, and
    // encoding equal pictures twice must give equal bytes.
    EXPECT_EQ(GifEncoder::Encode(flipped, options, &error),
              GifEncoder::Encode(frames, GifEncodeOptions{w, h}, &error));
}

TEST(GifEncoder, RefusesBadInputAndLeavesNothingWhereItCannotWrite) {
    testsupport::TempDir dir;
    std::string error;
    std::vector<std::vector<uint8_t>> frames{Scene(32, 32, 0)};
    GifEncodeOptions options;
    options.width = 32, options.height = 32;

    EXPECT_TRUE(GifEncoder::Encode({}, options, &error).empty());
    EXPECT_NE(error.find("no frames"), std::string::npos);
    // A 32x32 frame needs 4096 bytes and this one has 10. The message must name it by its index
    // counted from 0.
    frames.push_back(std::vector<uint8_t>(10));
    EXPECT_TRUE(GifEncoder::Encode(frames, options, &error).empty());
    EXPECT_NE(error.find("frame 1"), std::string::npos) << error;
    // With the short frame gone the frames are valid again, so the failures below can come only
    // from the path.
    frames.pop_back();

    const auto locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    if (::access(locked.c_str(), W_OK) != 0) {  // (root writes anywhere)
        EXPECT_FALSE(GifEncoder::Write(frames, options, locked / "a.gif", &error));
        EXPECT_NE(error.find("a.gif"), std::string::npos) << error;
    }
    ::chmod(locked.c_str(), 0700);
    EXPECT_FALSE(GifEncoder::Write(frames, options, dir.path() / "missing" / "a.gif", &error));
    // This holds for root too, because the write into the folder was then skipped.
    EXPECT_TRUE(std::filesystem::is_empty(locked));

    // a file already there is replaced whole
    const auto file = dir.path() / "b.gif";
    // The old content is far longer than a 32x32 GIF, so writing over it in place would leave old
    // bytes behind the new ones.
    dir.Write("b.gif", std::string(100000, 'x'));
    ASSERT_TRUE(GifEncoder::Write(frames, options, file, &error)) << error;
    testsupport::DecodedGif gif;
    EXPECT_TRUE(testsupport::DecodeGif(file, gif, error)) << error;
}
