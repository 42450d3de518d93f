/*
 * Gives callers constants for sound names; each string completes the clip's resource path and
 * identifies duplicates, so it must match the asset's name exactly.
 */
#pragma once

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
};

}  // namespace arena
