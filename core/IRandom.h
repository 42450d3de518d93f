#pragma once

namespace arena {

/// A source of uniform integers for algorithms that take their generator as an argument.
class IRandom {
public:
    virtual ~IRandom() = default;
    /// A uniform integer in [minInclusive, maxExclusive); minInclusive when the two are equal.
    virtual int Next(int minInclusive, int maxExclusive) = 0;
};

}  // namespace arena
