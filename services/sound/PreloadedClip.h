#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace arena {

/// A clip kept loaded by name, with how many loads hold it.
struct PreloadedClip {
    std::shared_ptr<engine::AudioClip> clip;
    int32_t level = 0;
};

}  // namespace arena
