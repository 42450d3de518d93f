#pragma once

#include <cstdint>

#include "services/haptics/BaseVibroManager.h"

namespace arena {

/// One rumble of a game controller: motor strengths in [0, 1] and a length.
struct RumblePulse {
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    uint32_t durationMs = 0;
};

/// The desktop back-end: rumbles the first connected game controller with a short pulse of its
/// own strengths for each kind; without a controller it does nothing.
class DesktopVibroManager : public BaseVibroManager {
public:
    const char* TypeName() const override { return "DesktopVibroManager"; }
    void StopAll() override;
    void Vibrate(VibroType type) override;

    /// The pulse of a kind; an unknown value gets the empty pulse (no rumble).
    static RumblePulse PulseFor(VibroType type);
};

}  // namespace arena
