/*
 * Splits a chest's parts into constant and random rewards on first request, and builds its price
 * text. Both getters share one cached split, so parts added to Items later do not appear in it.
 * The price text comes from a hook shared by all chests or from the price lines.
 */
#include "data/chests/ChestStaticData.h"

#include <algorithm>
#include <utility>

namespace arena {

namespace {

// the store front lives above the records; it hands its price text down through this hook
ChestStaticData::StorePriceText& StorePrice() {
    static ChestStaticData::StorePriceText text;
    return text;
}

}  // namespace

void ChestStaticData::SetStorePriceText(StorePriceText text) {
    StorePrice() = std::move(text);
}

void ChestStaticData::Prepare() const {
    std::vector<std::shared_ptr<ChestPartItem>> constant;
    std::vector<std::shared_ptr<ChestPartItem>> random;
    for (const auto& part : Items) {
        // loaded data has no null parts (validation rejects them); code-built chests may
        if (!part) continue;
        (part->IsConstantReward() ? constant : random).push_back(part);
    }
    // The members and the flag change only after both lists are complete, so an exception while
    // filling them leaves the chest unprepared and the next getter call starts over.
    _constantReward = std::move(constant);
    _randomReward = std::move(random);
    _prepared = true;
}

const std::vector<std::shared_ptr<ChestPartItem>>& ChestStaticData::ConstantReward() const {
    if (!_prepared) Prepare();
    return _constantReward;
}

const std::vector<std::shared_ptr<ChestPartItem>>& ChestStaticData::RandomReward() const {
    if (!_prepared) Prepare();
    return _randomReward;
}

std::string ChestStaticData::GetStringPrice() const {
    const bool storeProduct = std::any_of(Price.begin(), Price.end(), [](const UserItemData& line) {
        return line.Type == ChestPartItemType::Social;
    });
    // One Social line is enough: the other lines then add nothing to the text.
    if (storeProduct) {
        const StorePriceText& text = StorePrice();
        return text ? text(*this) : std::string();
    }

    std::string text;
    for (const UserItemData& line : Price) {
        text += line.StringAmount();
        auto entry = line.BaseStaticData();
        // Amounts 10 and 5 with entry name "N1" and unknown Ident "gem" give "10N15gem".
        text += entry ? entry->Name() : line.Ident;
    }
    return text;
}

}  // namespace arena
