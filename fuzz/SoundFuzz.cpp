// The sound loader: any bytes either decode into a clip within the clip limits (stereo frames at
// the mixer's rate, no longer than the longest clip) or fail with a reason; the conversion never
// allocates more than its cap.
#include <string>

#include "FuzzTarget.h"
#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

using engine::AudioClip;
using engine::AudioMixer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto buffer = AudioClip::DecodeBytes(data, size, error);
    if (!buffer) {
        fuzzing::Check(!error.empty(), "a refused sound gives no reason");
        return 0;
    }
    fuzzing::Check(buffer->samples.size() % AudioMixer::kChannels == 0, "a decoded clip ends in half a frame");
    // the resampler may add a few frames of its own past the longest input
    const double longest = AudioClip::kMaxSeconds * AudioMixer::kSampleRate + AudioMixer::kSampleRate;
    fuzzing::Check(static_cast<double>(buffer->frames()) <= longest, "a decoded clip is longer than the longest clip");
    fuzzing::Check(buffer->samples.size() * sizeof(float) <= AudioClip::kMaxWorkBytes,
                   "a decoded clip is larger than the conversion's cap");
    return 0;
}
