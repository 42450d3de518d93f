#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

/// Where the primary pointer's events come from: a platform window, or a script in tests and
/// headless runs. Owned by the InputSystem.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    /// Appends, oldest first, the events that are due by frame `frame` (Time::frameCount of the
    /// frame being started) and not handed out before. Called once per frame in the input phase.
    virtual void Poll(uint64_t frame, std::vector<PointerEvent>& out) = 0;
};

}  // namespace engine
