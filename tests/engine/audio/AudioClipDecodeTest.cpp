// Decoding a WAV file into the mixer's format (stereo float at the mixer's rate), converted in
// the buffer's own storage, and the limits that keep a damaged header from costing gigabytes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/resources/SerializationError.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

namespace engine {
namespace {

using testsupport::WavBytes;

// The sanitizer runtime's allocation hook, when the tests run with one: it lets a test see the
// largest single allocation a call makes. Without it those checks are skipped.
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*onMalloc)(const volatile void*, size_t), void (*onFree)(const volatile void*));

// Written by the allocation hook and read by the test; atomic because allocations can come from
// any thread.
std::atomic<size_t> largestAllocation{0};

// Tells whether allocations are being watched. Without the sanitizer the weak symbol is null, and
// the && stops before calling it. The static installs the hooks once per process, while each call
// resets the maximum, so it has to be called shortly before the code to be measured.
bool WatchAllocations() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(
                                      [](const volatile void*, size_t size) {
                                          size_t seen = largestAllocation.load();
                                          // Keeps a running maximum without a lock. A failed
                                          // exchange reloads seen, so the loop goes on only while
                                          // size is still the larger: after 100, an allocation of
                                          // 50 changes nothing.
                                          while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
                                          }
                                      },
                                      [](const volatile void*) {}) != 0;
    largestAllocation = 0;
    return installed;
}

TEST(AudioClipDecode, MonoAtTheMixersRateKeepsEverySampleOnBothChannels) {
    testsupport::TempDir dir;
    std::vector<int16_t> samples;
    // Starts at -32768 and rises by 37, wrapping at 65536 twice within the 4000 samples, so the
    // values come close to both ends of the 16-bit range.
    for (int i = 0; i < 4000; ++i) samples.push_back(static_cast<int16_t>((i * 37) % 65536 - 32768));
    dir.Write("mono.wav", WavBytes(AudioMixer::kSampleRate, 1, samples));
    std::string error;
    auto buffer = AudioClip::Decode(dir.path() / "mono.wav", error);
    ASSERT_NE(buffer, nullptr) << error;
    ASSERT_EQ(buffer->frames(), samples.size());
    // Two floats per frame: 4000 mono samples must give exactly 8000 values.
    EXPECT_EQ(buffer->samples.size(), samples.size() * 2) << "no slack of the conversion is kept";
    for (size_t i = 0; i < samples.size(); ++i) {
        // Dividing by 32768 maps the lowest sample, -32768, to exactly -1.
        const float expected = samples[i] / 32768.0f;
        ASSERT_NEAR(buffer->samples[2 * i], expected, 1e-6f) << "frame " << i;
        ASSERT_EQ(buffer->samples[2 * i], buffer->samples[2 * i + 1]) << "frame " << i;
    }
}

TEST(AudioClipDecode, OtherRatesAndLayoutsAreConvertedToTheMixersFormat) {
    struct Case {
        const char* label;
        int rate;
        int channels;
    };
    const Case cases[] = {{"mono 22.05 kHz", 22050, 1}, {"stereo 48 kHz", 48000, 2}, {"stereo 44.1 kHz", 44100, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TempDir dir;
        // half a second of a quiet 440 Hz tone
        const int frames = c.rate / 2;
        std::vector<int16_t> samples;
        // Samples are interleaved, one per channel for each frame, and both channels of a stereo
        // file carry the same tone.
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                samples.push_back(static_cast<int16_t>(8000.0 * std::sin(2 * 3.14159265 * 440.0 * i / c.rate)));
        dir.Write("tone.wav", WavBytes(c.rate, c.channels, samples));
        std::string error;
        auto buffer = AudioClip::Decode(dir.path() / "tone.wav", error);
        ASSERT_NE(buffer, nullptr) << error;
        // Compares durations, as the frame count changes with the rate: 11025 frames at 22050 Hz
        // last 0.5 s, and the result must be within 10 ms of that.
        EXPECT_NEAR(static_cast<double>(buffer->frames()) / AudioMixer::kSampleRate, 0.5, 0.01);
        float peak = 0;
        for (float v : buffer->samples) peak = std::max(peak, std::fabs(v));
        // 8000 of 32768 is about 0.244. The margin of 0.03 allows for conversion error, but not
        // for a level that was halved or doubled.
        EXPECT_NEAR(peak, 8000.0f / 32768.0f, 0.03f) << "the tone survives the conversion at its level";
    }
}

TEST(AudioClipDecode, AFileThatIsNoSoundSaysWhy) {
    testsupport::TempDir dir;
    // Carries the RIFF and WAVE marks of a sound file, but plain text where its chunks should
    // begin.
    dir.Write("broken.wav", "RIFF1234WAVEnot a format chunk");
    std::string error;
    EXPECT_EQ(AudioClip::Decode(dir.path() / "broken.wav", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(AudioClipDecode, HeadersOutsideTheLimitsAreRefusedBeforeConverting) {
    struct Case {
        const char* label;
        int rate;
        int channels;
        // Counted over all channels, so 90 samples in nine channels are 10 frames.
        size_t samples;
        int bits;
        const char* error;
    };
    // at 1 Hz every 16-bit input sample would grow into about 350 KB of output
    const Case cases[] = {
        {"1 Hz", 1, 1, 64, 16, "sample rate 1 Hz is outside 8000 to 192000 Hz"},
        {"just under the lowest rate", 7999, 1, 64, 16, "sample rate 7999 Hz"},
        {"above the highest rate", 384000, 2, 64, 16, "sample rate 384000 Hz"},
        {"nine channels", 44100, 9, 90, 16, "9 channels; at most 8"},
        {"longer than ten minutes", 8000, 1, 8000 * 601, 8, "lasts 601 s; a clip lasts at most 600 s"},
    };
    // The last case holds 8000 * 601 mono samples at 8000 Hz, which is 601 s and so one second
    // over the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = WavBytes(c.rate, c.channels, std::vector<int16_t>(c.samples, 100), c.bits);
        std::string error;
        EXPECT_EQ(AudioClip::DecodeBytes(bytes.data(), bytes.size(), error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // the limits themselves are accepted
    for (int rate : {AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate}) {
        // A fifth of the rate in samples, split over two channels, lasts 0.1 s: at 8000 Hz, 1600
        // samples make 800 frames.
        const std::string bytes = WavBytes(rate, 2, std::vector<int16_t>(static_cast<size_t>(rate) / 5, 100));
        std::string error;
        auto buffer = AudioClip::DecodeBytes(bytes.data(), bytes.size(), error);
        ASSERT_NE(buffer, nullptr) << rate << ": " << error;
        EXPECT_NEAR(static_cast<double>(buffer->frames()) / AudioMixer::kSampleRate, 0.1, 0.01) << rate;
    }
}

// Having no samples is not a fault: Decode returns a buffer with no frames, where a broken file
// gives null.
TEST(AudioClipDecode, AHeaderWithoutSamplesIsAnEmptyClip) {
    testsupport::TempDir dir;
    dir.Write("empty.wav", WavBytes(AudioMixer::kSampleRate, 2, {}));
    std::string error;
    auto buffer = AudioClip::Decode(dir.path() / "empty.wav", error);
    ASSERT_NE(buffer, nullptr) << error;
    EXPECT_EQ(buffer->frames(), 0u);
    EXPECT_EQ(AudioClip::LoadFile(dir.path() / "empty.wav")->length(), 0.0f);
}

// A streaming recorder leaves 0xffffffff as the data length; a damaged file may claim anything.
// Either is read as far as the file goes, without a buffer of the claimed size, also in the form
// without its "RIFF" header that the reader accepts.
TEST(AudioClipDecode, AChunkLongerThanTheFileIsReadAsFarAsItGoes) {
    std::string wav = WavBytes(AudioMixer::kSampleRate, 1, std::vector<int16_t>(AudioMixer::kSampleRate / 10, 100));
    // Bytes 40 to 43 are the data length in the plain 44-byte WAV header, and bytes 4 to 7,
    // replaced next, are the RIFF size. With all bits set they claim almost 4 GiB.
    for (size_t i = 40; i < 44; ++i) wav[i] = '\xff';
    wav.replace(4, 4, "\xff\xff\xff\xff");
    const std::string riff = wav;
    // Drops the RIFF tag and its size, four bytes each, so that the text begins at the WAVE mark.
    const std::string headerless = wav.substr(8);
    for (const std::string* bytes : {&riff, &headerless}) {
        SCOPED_TRACE(bytes == &riff ? "RIFF form" : "bare WAVE form");
        // Resets the maximum after the test bytes are built, so that building them is not counted.
        const bool watching = WatchAllocations();
        std::string error;
        auto buffer = AudioClip::DecodeBytes(bytes->data(), bytes->size(), error);
        ASSERT_NE(buffer, nullptr) << error;
        EXPECT_EQ(buffer->frames(), static_cast<size_t>(AudioMixer::kSampleRate / 10));
        if (watching) {
            // 1 MiB is far below the claimed size, yet leaves room for a tenth of a second of
            // stereo float.
            EXPECT_LT(largestAllocation.load(), size_t{1} << 20) << "a buffer of the claimed length";
        }
    }
}

// LoadFile throws where Decode returns null, and its message has to carry the full path as well as
// the reason.
TEST(AudioClipDecode, ARefusedFileIsNamedWithTheValueAtFault) {
    testsupport::TempDir dir;
    dir.Write("Sounds/OneHertz.wav", WavBytes(1, 1, std::vector<int16_t>(64, 100)));
    try {
        AudioClip::LoadFile(dir.path() / "Sounds/OneHertz.wav");
        FAIL() << "a 1 Hz file loaded";
    } catch (const SerializationError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((dir.path() / "Sounds/OneHertz.wav").string()), std::string::npos) << message;
        EXPECT_NE(message.find("1 Hz"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace engine
