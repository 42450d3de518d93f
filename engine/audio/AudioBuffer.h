#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// Decoded sound data in the mixer's format: interleaved stereo float samples at
/// AudioMixer::kSampleRate. Immutable once built, so the mixer thread may read it freely.
struct AudioBuffer {
    std::vector<float> samples;

    size_t frames() const { return samples.size() / 2; }
};

}  // namespace engine
