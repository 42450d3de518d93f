#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BaseStaticData.h"
#include "data/chests/ChestPartItem.h"
#include "data/chests/UserItemData.h"

namespace arena {

/// A chest: the unit of reward and of sale. A chest whose price has a Social line is a store
/// product. Loaded with the static data and never changed; its reward lists and each part's
/// parsed formula are built on first use and kept.
class ChestStaticData : public BaseStaticData {
public:
    /// Waiting time in seconds after an opening before the next one; 0 means none.
    float PeriodForCollect = 0;
    /// What an opening costs, in order.
    std::vector<UserItemData> Price;
    /// The reward parts in designer order; ConstantReward and RandomReward share these objects.
    std::vector<std::shared_ptr<ChestPartItem>> Items;

    template <class V>
    void Reflect(V& v) {
        BaseStaticData::Reflect(v);
        v("PeriodForCollect", PeriodForCollect);
        v("Price", Price);
        v("Items", Items);
    }

    std::string GetPrefabSubFolderName() const override { return "Chests"; }

    /// The parts with IsConstantReward, in Items order; both lists are built together on the
    /// first call of either and kept for the life of the chest.
    const std::vector<std::shared_ptr<ChestPartItem>>& ConstantReward() const;
    /// The other parts, in Items order.
    const std::vector<std::shared_ptr<ChestPartItem>>& RandomReward() const;

    /// The store's price text of a product. The store front sits above the records, so it hands
    /// the text down through this hook: the shop sets it when created, and its hook answers ""
    /// once the shop is gone.
    using StorePriceText = std::function<std::string(const ChestStaticData& product)>;
    /// Replaces the store price text for every chest; empty removes it.
    static void SetStorePriceText(StorePriceText text);

    /// With a Social price line: the store's price text ("" while none is set). Otherwise each
    /// line's Amount followed by its catalogue entry's Name, all joined without separators ("10N15N2");
    /// a line whose Ident is not in the catalogue shows its Ident in place of the name.
    /// Needs the registry's StaticDataContainer and LocalizationManager for non-Social prices.
    std::string GetStringPrice() const;

private:
    void Prepare() const;

    mutable bool _prepared = false;
    mutable std::vector<std::shared_ptr<ChestPartItem>> _constantReward;
    mutable std::vector<std::shared_ptr<ChestPartItem>> _randomReward;
};

}  // namespace arena
