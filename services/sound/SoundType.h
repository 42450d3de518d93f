#pragma once

#include <algorithm>
#include <string>

namespace arena {

/// Names of the sounds under "SoundManager/Sounds/".
struct SoundType {
    static inline const std::string ButtonClick = "ButtonClick";
    static inline const std::string PartPickedUp = "PartPickedUp";
    static inline const std::string StackLost = "StackLost";
    static inline const std::string KnockOut = "KnockOut";
    static inline const std::string Win = "Win";
    static inline const std::string Fail = "Fail";
    /// The pick-up tones of a growing stack, one a step higher per part: "PartPickedUp1" for the
    /// first part up to the highest step, which every taller stack keeps.
    static constexpr int PickUpSteps = 8;
    static std::string PartPickedUpStep(int power) {
        return PartPickedUp + std::to_string(std::clamp(power, 1, PickUpSteps));
    }
};

}  // namespace arena
