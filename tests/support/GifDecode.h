#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// A GIF file decoded by giflib, each frame composed onto the canvas as a viewer shows it.
struct DecodedGif {
    int width = 0, height = 0;
    bool loops = false;  ///< the looping application extension is present
    int repeat = -1;     ///< its repeat count (0: forever)
    std::vector<int> delays;  ///< hundredths of a second per frame
    std::vector<std::vector<uint8_t>> frames;  ///< RGBA, rows top-down, as shown
    /// How many frames are stored as a rectangle smaller than the canvas.
    int croppedFrames = 0;
};

/// False with `why` set when giflib cannot read the file.
bool DecodeGif(const std::filesystem::path& file, DecodedGif& out, std::string& why);

/// Peak signal-to-noise ratio of two RGBA pictures of the same size over RGB, in dB (99 when
/// equal).
double PsnrDb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace testsupport
