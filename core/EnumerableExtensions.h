#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/IRandom.h"
#include "core/SharedRandom.h"
#include "core/ShuffleRange.h"

namespace arena {

/// Sequence helpers.
class EnumerableExtensions {
public:
    EnumerableExtensions() = delete;

    /// A lazy shuffle of `source` drawing from the shared generator (SharedRandom), so the
    /// order follows the run's seed like every other game draw.
    template <class T>
    static ShuffleRange<T> Shuffle(std::vector<T> source) {
        return ShuffleRange<T>(std::make_shared<const std::vector<T>>(std::move(source)),
                               std::make_shared<SharedRandom>());
    }

    /// A lazy shuffle of `source` (kept by the range) drawing from `rng`, which must outlive it.
    template <class T>
    static ShuffleRange<T> Shuffle(std::vector<T> source, IRandom& rng) {
        return ShuffleRange<T>(std::make_shared<const std::vector<T>>(std::move(source)),
                               Refer(&rng));
    }

    /// A lazy shuffle of `*source`, read afresh on each walk; both must outlive the range.
    /// Throws std::invalid_argument naming "source" when it is null, else "rng" when that is null.
    template <class T>
    static ShuffleRange<T> Shuffle(const std::vector<T>* source, IRandom* rng) {
        if (!source) throw std::invalid_argument("Shuffle: missing argument \"source\"");
        if (!rng) throw std::invalid_argument("Shuffle: missing argument \"rng\"");
        return ShuffleRange<T>(Refer(source), Refer(rng));
    }

private:
    // a shared_ptr that points at `p` without owning it
    template <class U>
    static std::shared_ptr<U> Refer(U* p) {
        return std::shared_ptr<U>(std::shared_ptr<void>(), p);
    }
};

}  // namespace arena
