/*
 * Formats an item line's amount and resolves its Ident to a catalogue entry chosen by kind.
 */
#include "data/chests/UserItemData.h"

#include "core/GameManager.h"
#include "data/StaticDataContainer.h"

namespace arena {

std::string UserItemData::StringAmount() const {
    return std::to_string(Amount);
}

std::shared_ptr<arena::BaseStaticData> UserItemData::BaseStaticData() const {
    // Tested before the registry is touched, so a Social line gives null even without static data.
    if (Type != ChestPartItemType::Resource && Type != ChestPartItemType::Chest) return nullptr;
    auto& data = RequireManager<StaticDataContainer>("UserItemData");
    if (Type == ChestPartItemType::Resource) return data.GetResourceByIdent(Ident);
    return data.GetChestByIdent(Ident);
}

}  // namespace arena
