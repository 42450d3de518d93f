#pragma once

#include "engine/math/Vector3.h"

namespace arena {

/// Where a wandering bot may head: the match director implements it and is registered in the
/// manager registry, where the bots look it up by this interface.
class IBotArena {
public:
    virtual ~IBotArena() = default;
    /// A point drawn uniformly over the arena floor, at height 0.
    virtual engine::Vector3 GetRandomPos() = 0;
};

}  // namespace arena
