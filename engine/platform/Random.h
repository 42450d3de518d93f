#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The shared seedable generator (xorshift128) behind every game draw. The same seed always gives
/// the same sequence of draws; before the first InitState the state is seeded from the clock.
/// Use it from the main thread.
class Random {
public:
    /// The whole generator state, for saving and restoring a sequence.
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    /// Restarts the sequence from this seed.
    static void InitState(int seed);
    static State GetState();
    /// Continues from a state returned by GetState; throws std::invalid_argument for the all-zero
    /// state, from which xorshift would only ever produce zeros.
    static void SetState(State state);

    /// A uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= min
    /// (then no draw is consumed).
    static int Range(int minInclusive, int maxExclusive);
    /// A uniform float in [minInclusive, maxInclusive]; both bounds can come out.
    static float Range(float minInclusive, float maxInclusive);
    /// A uniform float in [0, 1], both ends included.
    static float value();
    /// A uniform point in the ball of radius 1 (length <= 1).
    static Vector3 insideUnitSphere();
    /// A uniform point in the disc of radius 1 (length <= 1).
    static Vector2 insideUnitCircle();
};

}  // namespace engine
