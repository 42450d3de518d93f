/*
 * Encodes equally sized RGBA frames as a looping animated GIF in memory through giflib, and can
 * write the result to a file. Encode first builds one palette per group of frames in parallel,
 * then goes through the frames in order, dithering changed pixels to the palette and marking the
 * others transparent. Each frame is stored as the rectangle around its changes, over what earlier
 * frames left on screen. That carried-over state is why the second phase cannot be reordered.
 * Failure is reported as an empty result plus a message, which Write relies on.
 */
#include "engine/gif/GifEncoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/gif/ColorQuantizer.h"
#include "engine/platform/AtomicFileWriter.h"

namespace engine {

namespace {

constexpr int kTransparent = 255;  // palettes hold at most 255 colours; the last index shows through

// giflib's output callback: appends to the vector given to EGifOpen as user data. Returning the
// full length tells giflib that the write succeeded.
int Sink(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// Closes the encoder on the early error returns, where a further close error would add nothing and
// is dropped. The successful path releases the pointer and checks the close itself.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        if (gif) EGifCloseFile(gif, &error);
    }
};

// the palette padded to the 256 entries of an 8-bit colour table
std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> MakeMap(const std::vector<PaletteColor>& palette) {
    // Entries past the palette stay black; they are there because giflib wants a power of two as
    // the colour count.
    GifColorType colors[256] = {};
    for (size_t i = 0; i < palette.size() && i < 256; ++i)
        colors[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    return {GifMakeMapObject(256, colors), GifFreeMapObject};
}

std::string GifFailure(const std::string& step, int code) {
    const char* text = GifErrorString(code);
    // GifErrorString gives null for a code it does not know, so the number is reported instead.
    return step + ": " + (text ? std::string(text) : "giflib error " + std::to_string(code));
}

}  // namespace

// GIF delays are whole hundredths of a second. Taking the difference of two rounded start times
// keeps rounding errors from adding up: at 30 frames per second the delays run 3, 4, 3, and three
// frames last exactly 10.
int GifEncoder::DelayHundredths(int index, int framesPerSecond) {
    framesPerSecond = std::max(1, framesPerSecond);
    auto at = [&](int i) { return static_cast<int>(std::lround(i * 100.0 / framesPerSecond)); };
    return at(index + 1) - at(index);
}

std::vector<uint8_t> GifEncoder::Encode(const std::vector<std::vector<uint8_t>>& frames,
                                        const GifEncodeOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::vector<uint8_t>{};
    };
    const int w = options.width, h = options.height;
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return fail("GIF size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
    if (frames.empty()) return fail("no frames to encode");
    // The pixel loops below index the frames unchecked and rely on this exact size.
    const size_t frameBytes = static_cast<size_t>(w) * h * 4;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].size() != frameBytes)
            return fail("frame " + std::to_string(i) + " has " + std::to_string(frames[i].size()) +
                        " bytes, not " + std::to_string(frameBytes));

    // palettes first, each group on a thread of its own (the mapping below is sequential: each
    // frame is diffed against what the frames before it left on screen)
    const int group = std::max(1, options.framesPerColorSample);
    // Rounded up so that a short last group counts: 10 frames in groups of 4 make 3 groups.
    const size_t groups = (frames.size() + group - 1) / group;
    std::vector<std::vector<PaletteColor>> palettes(groups);
    {
        // hardware_concurrency may return 0, hence the floor of 1. More threads than groups would
        // find no work.
        int threads = options.threads > 0 ? options.threads
                                          : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
        threads = std::min<int>(threads, static_cast<int>(groups));
        // Workers draw group numbers from this counter and write to their own element of the
        // presized `palettes`, so no lock is needed. The calling thread works too, which is why
        // the pool starts at 1.
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t g; (g = next.fetch_add(1)) < groups;) {
                std::vector<const std::vector<uint8_t>*> pictures;
                for (size_t i = g * group; i < std::min(frames.size(), (g + 1) * group); ++i)
                    pictures.push_back(&frames[i]);
                // Asking for at most 255 colours keeps indices within 0..254 and leaves 255 free
                // for transparency.
                palettes[g] = ColorQuantizer::BuildPalette(pictures, kTransparent, options.quality);
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
    }

    // Declared before `gif` so that it is destroyed after it: closing the encoder on an error
    // return can still write into this vector.
    std::vector<uint8_t> out;
    int code = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, Sink, &code));
    if (!gif) return fail(GifFailure("opening the encoder", code));
    // Selects GIF89a, which the extension blocks need. It has to come before the screen
    // descriptor, as the version is written with it.
    EGifSetGifVersion(gif.get(), true);
    auto globalMap = MakeMap(palettes[0]);
    if (EGifPutScreenDesc(gif.get(), w, h, 8, 0, globalMap.get()) == GIF_ERROR)
        return fail(GifFailure("screen descriptor", gif->Error));
    {
        // the looping application extension: identifier, then sub-block 1 with the repeat count
        static const char kLoopId[] = "NETSCAPE2.0";
        // The count is a 16-bit value stored low byte first, so 300 becomes 44, 1. Players take 0
        // as looping forever.
        const int repeat = std::clamp(options.repeat, 0, 65535);
        const GifByteType count[3] = {1, static_cast<GifByteType>(repeat & 0xff),
                                      static_cast<GifByteType>(repeat >> 8)};
        if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif.get(), 11, kLoopId) == GIF_ERROR ||
            EGifPutExtensionBlock(gif.get(), 3, count) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
            return fail(GifFailure("loop extension", gif->Error));
    }

    const size_t pixels = static_cast<size_t>(w) * h;
    // Holds source colours, not palette colours, and changes only when a pixel is redrawn. Slow
    // drift is therefore caught: with a tolerance of 2, red going 100, 101, 102, 103 is redrawn at
    // 103.
    std::vector<uint8_t> reference(pixels * 3);  // the source colour each shown pixel stands for
    std::vector<int> indices(pixels);            // this frame's palette index, or -1: unchanged
    const int scale = static_cast<int>(std::lround(std::clamp(options.ditherStrength, 0.f, 1.f) * 256));
    // One spare column on each side lets the first and last pixel pass error outwards without a
    // bounds check.
    std::vector<int> errThis((w + 2) * 3), errNext((w + 2) * 3);
    std::vector<GifPixelType> line(w);

    std::unique_ptr<ColorQuantizer> groupQuantizer;
    for (size_t f = 0; f < frames.size(); ++f) {
        const size_t g = f / group;
        // The quantizer lives for the whole group, so its lookup table is reused by the group's
        // later frames.
        if (f % group == 0) groupQuantizer = std::make_unique<ColorQuantizer>(palettes[g]);
        ColorQuantizer& quantizer = *groupQuantizer;
        const auto& palette = quantizer.palette();
        const uint8_t* src = frames[f].data();
        const bool first = f == 0;
        std::fill(errThis.begin(), errThis.end(), 0);
        // Starts inverted, so the first redrawn pixel sets all four bounds; maxX still at -1
        // afterwards means nothing was redrawn.
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y) {
            const int srcRow = options.rowsBottomUp ? h - 1 - y : y;
            std::fill(errNext.begin(), errNext.end(), 0);
            // serpentine order keeps the diffused error from drifting one way
            const bool reverse = (y & 1) != 0;
            for (int step = 0; step < w; ++step) {
                const int x = reverse ? w - 1 - step : step;
                const uint8_t* px = src + (static_cast<size_t>(srcRow) * w + x) * 4;
                const size_t at = static_cast<size_t>(y) * w + x;
                uint8_t* ref = &reference[at * 3];
                // The first frame has no reference yet and draws every pixel. A skipped pixel
                // keeps its colour on screen, and error that reached it is dropped, not passed on.
                if (!first && std::abs(px[0] - ref[0]) <= options.unchangedTolerance &&
                    std::abs(px[1] - ref[1]) <= options.unchangedTolerance &&
                    std::abs(px[2] - ref[2]) <= options.unchangedTolerance) {
                    indices[at] = -1;
                    continue;
                }
                int* e = &errThis[(x + 1) * 3];
                int want[3];
                // Shifting by 12 removes both the sixteenths and the 256 of `scale`. At full
                // strength a stored 112 adds 112 * 256 / 4096 = 7.
                for (int k = 0; k < 3; ++k) want[k] = px[k] + (e[k] * scale >> 12);
                const uint8_t index = quantizer.Nearest(want[0], want[1], want[2]);
                const PaletteColor& c = palette[index];
                indices[at] = index;
                std::memcpy(ref, px, 3);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                if (scale == 0) continue;
                const int dir = reverse ? -1 : 1;
                const int got[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) {
                    // errors are kept in sixteenths; clamped so a run of misses cannot blow up
                    const int err = std::clamp(std::clamp(want[k], 0, 255) - got[k], -64, 64);
                    // Floyd-Steinberg weights, mirrored by `dir` on reversed rows. They add up to
                    // 16: an error of 16 hands 7 to the next pixel, then 3, 5 and 1 to the row
                    // below.
                    errThis[(x + 1 + dir) * 3 + k] += err * 7;
                    errNext[(x + 1 - dir) * 3 + k] += err * 3;
                    errNext[(x + 1) * 3 + k] += err * 5;
                    errNext[(x + 1 + dir) * 3 + k] += err * 1;
                }
            }
            // The errors gathered for the row below become current; the old buffer is cleared at
            // the start of the next row.
            std::swap(errThis, errNext);
        }
        if (maxX < 0) minX = minY = maxX = maxY = 0;  // nothing changed: one see-through pixel

        GraphicsControlBlock control{};
        // Leaving the picture in place is what lets transparent pixels show the earlier frames.
        // The control block applies to the image that follows, so it is written first.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = DelayHundredths(static_cast<int>(f), options.framesPerSecond);
        control.TransparentColor = first ? NO_TRANSPARENT_COLOR : kTransparent;
        GifByteType ext[4];
        const size_t extLength = EGifGCBToExtension(&control, ext);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLength), ext) == GIF_ERROR)
            return fail(GifFailure("frame " + std::to_string(f) + " control", gif->Error));
        std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> local(nullptr, GifFreeMapObject);
        // Group 0 uses the global colour table, so its frames pass null here. Frames of later
        // groups carry their own table.
        if (g > 0) local = MakeMap(palette);
        const int rw = maxX - minX + 1, rh = maxY - minY + 1;
        if (EGifPutImageDesc(gif.get(), minX, minY, rw, rh, false, local.get()) == GIF_ERROR)
            return fail(GifFailure("frame " + std::to_string(f) + " descriptor", gif->Error));
        // `indices` is already in top-down screen order, whatever the row order of the source, so
        // rows are copied straight out.
        for (int y = minY; y <= maxY; ++y) {
            for (int x = 0; x < rw; ++x) {
                const int index = indices[static_cast<size_t>(y) * w + minX + x];
                line[x] = static_cast<GifPixelType>(index < 0 ? kTransparent : index);
            }
            if (EGifPutLine(gif.get(), line.data(), rw) == GIF_ERROR)
                return fail(GifFailure("frame " + std::to_string(f) + " pixels", gif->Error));
        }
    }
    int closeError = 0;
    // release() keeps GifCloser from closing a second time. Closing writes the GIF trailer into
    // `out`, so it must happen before the return.
    if (EGifCloseFile(gif.release(), &closeError) == GIF_ERROR) return fail(GifFailure("closing", closeError));
    return out;
}

bool GifEncoder::Write(const std::vector<std::vector<uint8_t>>& frames, const GifEncodeOptions& options,
                       const std::filesystem::path& file, std::string* error) {
    std::string why;
    std::vector<uint8_t> bytes = Encode(frames, options, &why);
    auto fail = [&](const std::string& cause) {
        if (error) *error = file.string() + ": " + cause;
        return false;
    };
    // A finished GIF has at least its header, so empty bytes can only mean that Encode failed. The
    // target has not been touched at this point.
    if (bytes.empty()) return fail(why);

    // the shared writer: an exclusive temporary of a random name beside the target, every write
    // and the close checked, renamed over it once whole
    std::string cause;
    if (!AtomicFileWriter::WriteWhole(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &cause)) {
        if (error) *error = cause;
        return false;
    }
    return true;
}

}  // namespace engine
