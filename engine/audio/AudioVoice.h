#pragma once

#include <cstddef>
#include <memory>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

/// What the mixer plays for one audio source. Shared by the source (main thread) and the mixer;
/// change it only inside AudioMixer::Edit.
struct AudioVoice {
    std::shared_ptr<const AudioBuffer> buffer;
    std::shared_ptr<AudioMixerGroup> group;
    size_t position = 0;  ///< next frame to play
    float volume = 1.0f;
    bool playing = false;
    bool paused = false;  ///< paused by its source; keeps its position
    bool loop = false;
    bool mute = false;
    bool ignoreListenerPause = false;
};

}  // namespace engine
