#pragma once

#include <cstdint>
#include <random>

#include "core/IRandom.h"

namespace arena {

/// A private Mersenne twister for a caller that wants a sequence of its own, apart from the
/// shared generator (SharedRandom). It is always seeded by the caller: nothing here reads the
/// clock, so a run with a fixed seed repeats.
class SeededRandom final : public IRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    /// Throws std::invalid_argument when minInclusive > maxExclusive.
    int Next(int minInclusive, int maxExclusive) override;

private:
    std::mt19937 engine_;
};

}  // namespace arena
