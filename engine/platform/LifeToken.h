#pragma once

namespace engine {

/// Shared flag that outlives its object, so holders (handles, the routine scheduler) can tell
/// when the object is gone.
struct LifeToken {
    bool alive = true;
};

}  // namespace engine
