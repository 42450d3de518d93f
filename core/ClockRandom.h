#pragma once

#include <cstdint>
#include <random>

#include "core/IRandom.h"

namespace arena {

/// The default IRandom: a Mersenne twister seeded from the clock (or from a given seed).
class ClockRandom final : public IRandom {
public:
    /// Seeded from the high-resolution clock and a process-wide counter, so two generators made
    /// within one clock tick still differ.
    ClockRandom();
    explicit ClockRandom(std::uint32_t seed) : engine_(seed) {}

    /// Throws std::invalid_argument when minInclusive > maxExclusive.
    int Next(int minInclusive, int maxExclusive) override;

private:
    std::mt19937 engine_;
};

}  // namespace arena
