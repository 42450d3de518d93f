#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/IBaseManager.h"
#include "data/ResourceStaticData.h"
#include "data/chests/ChestStaticData.h"
#include "data/params/AdsParamsStaticData.h"
#include "data/params/AnalyticsParamsStaticData.h"
#include "data/params/BaseParamsStaticData.h"
#include "data/params/RateUsParamsStaticData.h"
#include "engine/reflect/DataAsset.h"

namespace arena {

/// Root of the design-time data, loaded once from the resource "StaticData" and registered in
/// the GameManager. Catalogue entries are stored inline; references between entries are stored
/// as Idents and resolved to the loaded entries when the asset has been read.
class StaticDataContainer : public engine::DataAsset, public IBaseManager {
public:
    BaseParamsStaticData BaseParams;
    RateUsParamsStaticData RateUsParams;
    AdsParamsStaticData AdsParams;
    AnalyticsParamsStaticData AnalyticsParams;
    /// Resource catalogue in designer order.
    std::vector<std::shared_ptr<ResourceStaticData>> ResourcesStatic;
    /// Chest catalogue in designer order.
    std::vector<std::shared_ptr<ChestStaticData>> ChestsStatic;

    template <class V>
    void Reflect(V& v) {
        if constexpr (requires { v.context().file; }) _sourceLabel = v.context().file;
        v("BaseParams", BaseParams);
        v("RateUsParams", RateUsParams);
        v("AdsParams", AdsParams);
        v("AnalyticsParams", AnalyticsParams);
        v("ResourcesStatic", ResourcesStatic);
        v("ChestsStatic", ChestsStatic);
    }

    /// The first resource with this Ident (exact comparison); null when none.
    std::shared_ptr<ResourceStaticData> GetResourceByIdent(const std::string& ident) const;
    /// The first chest with this Ident (exact comparison); null when none.
    std::shared_ptr<ChestStaticData> GetChestByIdent(const std::string& ident) const;
    /// A new list of every chest whose Type equals chestType, in catalogue order.
    std::vector<std::shared_ptr<ChestStaticData>> GetChestsByType(
        const std::string& chestType) const;
    /// A new list of every chest whose Ident ends with identPostfix ("" matches all).
    [[deprecated("select chests by Type")]] std::vector<std::shared_ptr<ChestStaticData>>
    GetChestsByIdentPostfix(const std::string& identPostfix) const;

    /// Serialisation callback before writing; does nothing.
    void OnBeforeSerialize() {}
    /// Called by the asset reader once the whole asset is read: ResolveAndValidate, then throws
    /// StaticDataError listing every problem when there is any.
    void OnAfterDeserialize();

    /// Points every Ident reference (first-grant chests, ads disabler) at the loaded entry and
    /// returns every problem of the data, each naming entry and field; empty when sound. Safe to
    /// call again after changing the data in code.
    virtual std::vector<std::string> ResolveAndValidate();

    /// Doubts about sound data that loading accepts, each naming entry and field: a formula
    /// reading GOODS in a chest where another random part grants the same item (they share the
    /// counter).
    std::vector<std::string> Warnings() const;

protected:
    /// The file name the problems start with ("StaticData" when read from text without one).
    std::string ProblemPrefix() const;

private:
    std::string _sourceLabel;
};

}  // namespace arena
