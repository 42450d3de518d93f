#pragma once

#include "core/IRandom.h"

namespace arena {

/// The IRandom face of the engine's shared generator (engine::Random), the one --seed sets.
/// It keeps no state of its own: every draw advances the shared sequence, so an algorithm
/// given this generator repeats with the run's seed. The default generator of the helpers
/// that take an IRandom.
class SharedRandom final : public IRandom {
public:
    /// Throws std::invalid_argument when minInclusive > maxExclusive; equal bounds answer
    /// minInclusive without a draw.
    int Next(int minInclusive, int maxExclusive) override;
};

}  // namespace arena
