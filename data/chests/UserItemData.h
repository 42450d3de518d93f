#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "data/chests/ChestPartItemType.h"

namespace arena {

class BaseStaticData;

/// One (kind, Ident, amount) line: an inventory entry, a price line, a drawn reward or a
/// shortfall.
struct UserItemData {
    ChestPartItemType Type = ChestPartItemType::Resource;
    std::string Ident;
    int32_t Amount = 0;

    UserItemData() = default;
    UserItemData(ChestPartItemType type, std::string ident, int32_t amount)
        : Type(type), Ident(std::move(ident)), Amount(amount) {}

    template <class V>
    void Reflect(V& v) {
        v("Type", Type);
        v("Ident", Ident);
        v("Amount", Amount);
    }

    /// Amount as decimal text.
    std::string StringAmount() const;
    /// The catalogue entry named by Ident from the registry's StaticDataContainer (resources for
    /// Resource, chests for Chest); null for Social or an unknown Ident. Throws when the registry
    /// or the static data is not running.
    std::shared_ptr<arena::BaseStaticData> BaseStaticData() const;

    friend bool operator==(const UserItemData&, const UserItemData&) = default;
};

}  // namespace arena
