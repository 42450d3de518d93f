#pragma once

#include <string>

namespace arena {

/// Names of the tracks under "SoundManager/Music/". `Main` is empty: playing it is refused.
struct MusicType {
    static inline const std::string Main = "";
    static inline const std::string MatchLoop = "MatchLoop";
};

}  // namespace arena
