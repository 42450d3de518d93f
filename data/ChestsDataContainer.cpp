/*
 * Keeps the chest and part counters in nested vectors, searched linearly by string key. The
 * getters use the const lookups and turn a missing record into 0, while the two increases use the
 * creating lookups and then raise the change event. Lookups return pointers into the vectors, so a
 * pointer holds only until the next record is appended to the same vector.
 */
#include "data/ChestsDataContainer.h"

#include <limits>
#include <utility>

#include "core/TimeUtils.h"
#include "data/chests/ChestPartItem.h"
#include "data/chests/ChestStaticData.h"

namespace arena {

namespace {

// a counter stops at the largest value instead of overflowing
void Increment(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

}  // namespace

const ChestData* ChestsDataContainer::GetChestData(const ChestStaticData& chest) const {
    for (const ChestData& data : _chests)
        if (data.Ident == chest.Ident) return &data;
    return nullptr;
}

ChestData* ChestsDataContainer::GetChestData(const ChestStaticData& chest, bool create) {
    // The search itself is left to the const overload. This method runs on a non-const object, so
    // casting the const away from its own record is allowed.
    if (const ChestData* found = std::as_const(*this).GetChestData(chest))
        return const_cast<ChestData*>(found);
    if (!create) return nullptr;
    ChestData& data = _chests.emplace_back();
    data.Ident = chest.Ident;
    return &data;
}

const ChestPartCountData* ChestsDataContainer::GetChestPartData(
    const ChestStaticData& chest, const ChestPartItem& chestPartItem) const {
    const ChestData* data = GetChestData(chest);
    if (!data) return nullptr;
    const std::string key = GetChestPartDataIdent(chestPartItem);
    for (const ChestPartCountData& part : data->partsCounts)
        if (part.Ident == key) return &part;
    return nullptr;
}

ChestPartCountData* ChestsDataContainer::GetChestPartData(const ChestStaticData& chest,
                                                          const ChestPartItem& chestPartItem,
                                                          bool create) {
    // With create set, a chest that was never opened gets its record here too, with Count, Tries
    // and LastUpdateTime still 0, so a draw can be counted before the opening.
    ChestData* data = GetChestData(chest, create);
    if (!data) return nullptr;
    const std::string key = GetChestPartDataIdent(chestPartItem);
    for (ChestPartCountData& part : data->partsCounts)
        if (part.Ident == key) return &part;
    if (!create) return nullptr;
    ChestPartCountData& part = data->partsCounts.emplace_back();
    part.Ident = key;
    return &part;
}

std::string ChestsDataContainer::GetChestPartDataIdent(const ChestPartItem& chestPartItem) {
    // The key is stored with the counters, so changing a kind's name or a part's Ident leaves the
    // old count behind and starts a new one at 0.
    return ToString(chestPartItem.Type) + "_" + chestPartItem.Ident;
}

int32_t ChestsDataContainer::GetChestCounts(const ChestStaticData& chest) const {
    const ChestData* data = GetChestData(chest);
    return data ? data->Count : 0;
}

uint32_t ChestsDataContainer::GetChestLastUpdateTime(const ChestStaticData& chest) const {
    const ChestData* data = GetChestData(chest);
    return data ? data->LastUpdateTime : 0;
}

int32_t ChestsDataContainer::GetChestTries(const ChestStaticData& chest) const {
    const ChestData* data = GetChestData(chest);
    return data ? data->Tries : 0;
}

void ChestsDataContainer::IncreaseChest(const ChestStaticData& chest) {
    ChestData* data = GetChestData(chest, true);
    Increment(data->Count);
    Increment(data->Tries);
    // The time is set before the event is raised, because a subscriber that saves the chests
    // writes the record as it stands at that moment.
    data->LastUpdateTime = TimeUtils::EpochNow();
    ChestsDataChangedEvent.Invoke();
}

void ChestsDataContainer::IncreaseChestPartCount(const ChestStaticData& chest,
                                                 const ChestPartItem& chestPartItem) {
    // With create true, both lookups append what they miss, so the result is never null.
    Increment(GetChestPartData(chest, chestPartItem, true)->Count);
    ChestsDataChangedEvent.Invoke();
}

int32_t ChestsDataContainer::GetChestPartCounts(const ChestStaticData& chest,
                                                const ChestPartItem& chestPartItem) const {
    const ChestPartCountData* part = GetChestPartData(chest, chestPartItem);
    return part ? part->Count : 0;
}

}  // namespace arena
