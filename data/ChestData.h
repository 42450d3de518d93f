#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ChestPartCountData.h"

namespace arena {

/// The counters of one chest, created the first time one of them is increased. Used by
/// ChestsDataContainer only.
struct ChestData {
    /// The chest's Ident.
    std::string Ident;
    /// Openings as the reward formulas see them (TRIES).
    int32_t Tries = 0;
    /// Openings.
    int32_t Count = 0;
    /// Epoch seconds of the latest opening; 0 when never opened.
    uint32_t LastUpdateTime = 0;
    /// Draws per reward part, in creation order.
    std::vector<ChestPartCountData> partsCounts;

    template <class V>
    void Reflect(V& v) {
        v("Ident", Ident);
        v("Tries", Tries);
        v("Count", Count);
        v("LastUpdateTime", LastUpdateTime);
        v("partsCounts", partsCounts);
    }
};

}  // namespace arena
