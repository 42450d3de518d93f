#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct GifEncodeOptions {
    int width = 400;
    int height = 400;
    int framesPerSecond = 12;
    int repeat = 0;  ///< 0 loops forever
    int quality = 100;  ///< ColorQuantizer's quality
    /// Consecutive frames that share one palette, built from all of them.
    int framesPerColorSample = 12;
    /// Error-diffusion strength, 0 (nearest colour) to 1 (full Floyd-Steinberg).
    float ditherStrength = 0.5f;
    /// A pixel within this many levels (each channel) of what the frames before left there stays
    /// as it is (transparent); 0 repaints every changed pixel.
    int unchangedTolerance = 2;
    bool rowsBottomUp = false;  ///< the frames' rows run bottom-up (read back from a target)
    int threads = 0;  ///< palette builders at once; 0: the cores less one, at least one
};

/// Writes RGBA frames of options.width x options.height as a GIF89a animation with the looping
/// application extension: one palette per group of framesPerColorSample frames (the first as
/// the global colour table, later groups as local tables), delays in hundredths that add up to
/// the frame rate exactly (8, 8, 9, ... for 12 fps), and each frame after the first as the
/// cropped rectangle of the pixels that changed, the rest transparent and left in place.
/// Any thread; no engine state.
class GifEncoder {
public:
    /// The encoded file's bytes; empty with `error` set when a frame has the wrong size or
    /// there is none.
    static std::vector<uint8_t> Encode(const std::vector<std::vector<uint8_t>>& frames,
                                       const GifEncodeOptions& options, std::string* error);

    /// Encodes and writes `file` through a fresh temporary name beside it (never following a
    /// link there), renamed over `file` once every byte is on disk; on any failure nothing is
    /// left behind and `error` names the file and the cause.
    static bool Write(const std::vector<std::vector<uint8_t>>& frames, const GifEncodeOptions& options,
                      const std::filesystem::path& file, std::string* error);

    /// Hundredths of a second that frame `index` shows at `framesPerSecond`.
    static int DelayHundredths(int index, int framesPerSecond);
};

}  // namespace engine
