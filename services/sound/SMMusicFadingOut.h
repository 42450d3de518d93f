#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/object/Handle.h"

namespace arena {

/// A track on its way out.
struct SMMusicFadingOut {
    engine::Handle<engine::AudioSource> Source;
    float Timer = 0.0f;
    float FadingTime = 0.0f;
    float StartVolume = 0.0f;
};

}  // namespace arena
