#pragma once

namespace engine {

/// Whether a physics query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0,  ///< as Physics::queriesHitTriggers() says
    Ignore = 1,
    Collide = 2,
};

}  // namespace engine
