/*
 * Draws uniform integers from a Mersenne twister whose default seed mixes the clock's ticks with a
 * counter shared by the whole process.
 */
#include "core/ClockRandom.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace arena {

namespace {

std::uint32_t ClockSeed() {
    static std::atomic<std::uint32_t> counter{0};
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                      counter.fetch_add(1, std::memory_order_relaxed)};
    std::uint32_t seed = 0;
    seq.generate(&seed, &seed + 1);
    return seed;
}

}  // namespace

ClockRandom::ClockRandom() : engine_(ClockSeed()) {}

int ClockRandom::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw std::invalid_argument("ClockRandom::Next: minInclusive is greater than maxExclusive");
    if (minInclusive == maxExclusive) return minInclusive;
    // The distribution includes both of its bounds, so (0, 3) becomes 0 to 2. The equal case has
    // already returned, since its range would come out inverted.
    std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
    return pick(engine_);
}

}  // namespace arena
