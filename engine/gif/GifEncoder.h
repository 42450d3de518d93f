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
    /// Error-diffusion strength (serpentine Floyd-Steinberg), 0 (nearest colour) to 1. It helps
    /// smooth gradients under small palettes; on rendered game frames with 255 colours per
    /// group it cost both PSNR and bytes (GifBench: 45.9 dB, 1.96 MB at 0 against 44.9 dB,
    /// 2.69 MB at 0.75), so it is off unless asked for.
    float ditherStrength = 0.0f;
    /// A pixel within this many levels (each channel) of the source colour it was last painted
    /// for stays as it is (transparent); 0 keeps only exact repeats, which on game frames gave
    /// both the best PSNR and the smallest files.
    int unchangedTolerance = 0;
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
