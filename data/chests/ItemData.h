#pragma once

#include <cstdint>
#include <string>

#include "data/chests/ChestPartItemType.h"

namespace arena {

/// A reward of a chest part: what is granted and the bounds of its amount.
struct ItemData {
    ChestPartItemType Type = ChestPartItemType::Resource;
    std::string Ident;
    /// Least amount granted.
    int32_t MinAmount = 1;
    /// Amounts are drawn below this bound unless it equals MinAmount.
    int32_t MaxAmount = 1;

    template <class V>
    void Reflect(V& v) {
        v("Type", Type);
        v("Ident", Ident);
        v("MinAmount", MinAmount);
        v("MaxAmount", MaxAmount);
    }
};

}  // namespace arena
