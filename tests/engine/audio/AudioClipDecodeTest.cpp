// Decoding a WAV file into the mixer's format (stereo float at the mixer's rate), converted in
// the buffer's own storage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Writes the low byte first, as WAV requires, whatever the byte order of the machine: 0x1234
// becomes 34 12.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// a 16-bit PCM WAV file's bytes
std::string Wav(int rate, int channels, const std::vector<int16_t>& samples) {
    // Counts the interleaved samples of both channels together, two bytes apiece.
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    Put32(out, 36 + data);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    // Bytes per second, followed by the bytes of one frame; both must agree with the rate and
    // channel count above.
    Put32(out, static_cast<uint32_t>(rate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, data);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

TEST(AudioClipDecode, MonoAtTheMixersRateKeepsEverySampleOnBothChannels) {
    testsupport::TempDir dir;
    std::vector<int16_t> samples;
    // Steps of 37 wrap at 65536, so the values sweep from -32768 up to 32759 and start over at
    // index 1772. Loud, quiet, positive and negative samples are thus covered.
    for (int i = 0; i < 4000; ++i) samples.push_back(static_cast<int16_t>((i * 37) % 65536 - 32768));
    dir.Write("mono.wav", Wav(AudioMixer::kSampleRate, 1, samples));
    std::string error;
    auto buffer = AudioClip::Decode(dir.path() / "mono.wav", error);
    ASSERT_NE(buffer, nullptr) << error;
    ASSERT_EQ(buffer->frames(), samples.size());
    EXPECT_EQ(buffer->samples.size(), samples.size() * 2) << "no slack of the conversion is kept";
    for (size_t i = 0; i < samples.size(); ++i) {
        const float expected = samples[i] / 32768.0f;
        ASSERT_NEAR(buffer->samples[2 * i], expected, 1e-6f) << "frame " << i;
        // The channels are compared exactly, since a mono sample is duplicated and not computed
        // twice.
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
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                samples.push_back(static_cast<int16_t>(8000.0 * std::sin(2 * 3.14159265 * 440.0 * i / c.rate)));
        dir.Write("tone.wav", Wav(c.rate, c.channels, samples));
        std::string error;
        auto buffer = AudioClip::Decode(dir.path() / "tone.wav", error);
        ASSERT_NE(buffer, nullptr) << error;
        // Comparing seconds instead of frames lets one check serve each source rate, with 10 ms of
        // tolerance.
        EXPECT_NEAR(static_cast<double>(buffer->frames()) / AudioMixer::kSampleRate, 0.5, 0.01);
        float peak = 0;
        for (float v : buffer->samples) peak = std::max(peak, std::fabs(v));
        // 8000 / 32768 is about 0.244, so a lost or doubled level would fall far outside the
        // tolerance.
        EXPECT_NEAR(peak, 8000.0f / 32768.0f, 0.03f) << "the tone survives the conversion at its level";
    }
}

TEST(AudioClipDecode, AFileThatIsNoSoundSaysWhy) {
    testsupport::TempDir dir;
    // The RIFF and WAVE tags are in place, but no format chunk follows them.
    dir.Write("broken.wav", "RIFF1234WAVEnot a format chunk");
    std::string error;
    EXPECT_EQ(AudioClip::Decode(dir.path() / "broken.wav", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
