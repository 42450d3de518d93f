#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/object/Handle.h"

namespace arena {

/// The current music track while it fades in and afterwards.
struct SMMusic {
    engine::Handle<engine::AudioSource> Source;
    float Timer = 0.0f;  ///< seconds of fade-in done
    float FadingTime = 0.0f;
    float TargetVolume = 0.0f;
    bool FadingIn = false;
};

}  // namespace arena
