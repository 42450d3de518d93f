#pragma once

#include <cstdint>

namespace engine {

/// The rumble motors of the first connected game controller. The controller subsystem starts on
/// the first Play, so programs that never rumble never open it. Main thread only.
class GameControllerRumble {
public:
    /// Rumbles the low- and high-frequency motors at these strengths (each clamped to [0, 1])
    /// for `durationMs`, replacing a rumble still running. Returns false and does nothing when
    /// no controller is connected (or the subsystem cannot start; that is logged once).
    static bool Play(float lowFrequency, float highFrequency, uint32_t durationMs);
    /// Stops the rumble of the open controller, if any.
    static void Stop();
    /// Whether a controller is connected now (looks for one when none is open).
    static bool HasController();
};

}  // namespace engine
