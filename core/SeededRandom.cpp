/*
 * Draws integers uniformly from a privately held engine over a half-open range.
 */
#include "core/SeededRandom.h"

#include <stdexcept>

namespace arena {

int SeededRandom::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw std::invalid_argument("SeededRandom::Next: minInclusive is greater than maxExclusive");
    // Equal bounds return before maxExclusive - 1 could drop below the minimum, and cost no draw.
    if (minInclusive == maxExclusive) return minInclusive;
    std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
    return pick(engine_);
}

}  // namespace arena
