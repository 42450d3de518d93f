#pragma once

#include <string>

namespace arena {

/// Scene names of the game.
struct Scenes {
    static inline const std::string SAMPLE_SCENE = "SampleScene";
    static constexpr int TOTAL_SCENES = 1;

    /// Build index of the active scene plus one, or 0 after the last scene.
    static int nextSceneIndex();
};

}  // namespace arena
