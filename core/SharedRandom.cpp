/*
 * Checks the bounds, then passes the draw on to the engine's shared generator.
 */
#include "core/SharedRandom.h"

#include <stdexcept>

#include "engine/platform/Random.h"

namespace arena {

int SharedRandom::Next(int minInclusive, int maxExclusive) {
    // Equal bounds pass this check and reach Range.
    if (minInclusive > maxExclusive)
        throw std::invalid_argument("SharedRandom::Next: minInclusive is greater than maxExclusive");
    return engine::Random::Range(minInclusive, maxExclusive);
}

}  // namespace arena
