#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ChestData.h"
#include "engine/object/Event.h"

namespace arena {

class ChestStaticData;
class ChestPartItem;

/// The per-user counters of every chest: openings, latest opening time and draws per reward
/// part, keyed by the chest's Ident and the part key. Asking never creates a record; the two
/// increases create what they need and then raise ChestsDataChangedEvent.
class ChestsDataContainer {
public:
    /// Raised after every increase.
    engine::Event<> ChestsDataChangedEvent;

    ChestsDataContainer() = default;
    ChestsDataContainer(const ChestsDataContainer&) = delete;
    ChestsDataContainer& operator=(const ChestsDataContainer&) = delete;

    /// Openings of the chest; 0 without record.
    int32_t GetChestCounts(const ChestStaticData& chest) const;
    /// Epoch seconds of the chest's latest opening; 0 without record.
    uint32_t GetChestLastUpdateTime(const ChestStaticData& chest) const;
    /// Openings as the formulas see them; 0 without record.
    int32_t GetChestTries(const ChestStaticData& chest) const;
    /// Counts one opening: Count and Tries up by one, LastUpdateTime now.
    void IncreaseChest(const ChestStaticData& chest);
    /// Counts one draw of the part from the chest, creating the chest's record if needed.
    void IncreaseChestPartCount(const ChestStaticData& chest, const ChestPartItem& chestPartItem);
    /// Draws of the part from the chest; 0 when the chest or the part has no record.
    int32_t GetChestPartCounts(const ChestStaticData& chest,
                               const ChestPartItem& chestPartItem) const;

    template <class V>
    void Reflect(V& v) {
        v("_chests", _chests);
    }

private:
    /// The chest's record; with `create` a missing one is appended, without it none is null.
    ChestData* GetChestData(const ChestStaticData& chest, bool create);
    const ChestData* GetChestData(const ChestStaticData& chest) const;
    ChestPartCountData* GetChestPartData(const ChestStaticData& chest,
                                         const ChestPartItem& chestPartItem, bool create);
    const ChestPartCountData* GetChestPartData(const ChestStaticData& chest,
                                               const ChestPartItem& chestPartItem) const;
    /// "<kind name>_<Ident>": parts of one chest with the same kind and Ident share a counter.
    static std::string GetChestPartDataIdent(const ChestPartItem& chestPartItem);

    std::vector<ChestData> _chests;
};

}  // namespace arena
