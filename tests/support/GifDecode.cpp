/*
 * Turns a GIF into full RGBA pictures that tests can compare pixel by pixel. giflib reads the
 * whole file first; the stored images are then painted in order onto one canvas that lives across
 * the loop, and a copy of it becomes the frame. That is how an image stored as a small rectangle
 * still yields a whole picture. The comparison function takes two such pictures and reduces their
 * colour difference to a single figure.
 */
#include "GifDecode.h"

#include <gif_lib.h>

#include <cmath>
#include <cstring>

namespace testsupport {

bool DecodeGif(const std::filesystem::path& file, DecodedGif& out, std::string& why) {
    int code = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &code);
    if (!gif) {
        why = file.string() + ": " + GifErrorString(code);
        return false;
    }
    // The error text is taken from the handle before closing frees it; this path needs its own
    // close because nothing owns the handle.
    if (DGifSlurp(gif) == GIF_ERROR) {
        why = file.string() + ": " + GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return false;
    }
    out = {};
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    std::vector<uint8_t> canvas(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // The NETSCAPE2.0 block is just a label and its data sits in the block after it, so the
        // walk looks at pairs and stops one short. Data bytes 1, 5, 0 give a repeat count of 5,
        // low byte first.
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
                if (data.ByteCount >= 3 && data.Bytes[0] == 1) {
                    out.loops = true;
                    out.repeat = data.Bytes[1] | data.Bytes[2] << 8;
                }
            }
        }
        // An image without a control block ends up with delay 0 and no transparent index.
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        out.delays.push_back(control.DelayTime);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (d.Width < out.width || d.Height < out.height) ++out.croppedFrames;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                // A skipped pixel keeps what earlier images painted there, or stays transparent
                // black if none did.
                if (index == control.TransparentColor || !map || index >= map->ColorCount) continue;
                const int cx = d.Left + x, cy = d.Top + y;
                if (cx >= out.width || cy >= out.height) continue;
                uint8_t* p = &canvas[(static_cast<size_t>(cy) * out.width + cx) * 4];
                p[0] = map->Colors[index].Red, p[1] = map->Colors[index].Green, p[2] = map->Colors[index].Blue;
                p[3] = 255;
            }
        out.frames.push_back(canvas);
    }
    DGifCloseFile(gif, &code);
    return true;
}

double PsnrDb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (int k = 0; k < 3; ++k) {
            const double d = static_cast<double>(a[i + k]) - b[i + k];
            sum += d * d;
            ++n;
        }
    // Without a difference the ratio would divide by zero. If every channel differs by 1, the mean
    // square is 1 and the result about 48.13 dB.
    if (n == 0 || sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / n));
}

}  // namespace testsupport
