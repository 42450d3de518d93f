#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace arena {

/// Match parameters.
struct GameParamsStaticData {
    /// Arena extent in world units: x along world x, y along world z; both positive.
    engine::Vector2 LevelSize{100, 100};
    /// Number of bots created for a match.
    uint32_t BotsCount = 10;

    template <class V>
    void Reflect(V& v) {
        v("LevelSize", LevelSize);
        v("BotsCount", BotsCount);
    }
};

}  // namespace arena
