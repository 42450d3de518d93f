#pragma once

#include <string>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"

namespace arena {

class AdsManager;
class UserData;

/// Ties the ads policy to the profile: holding at least one unit of AdsParams.AdsDisablerResource
/// switches interstitials and banners off, re-derived at start and after every profile change;
/// BuyAdsDisabler buys AdsParams.AdsDisablerChest in the shop (so it lives with the shop, above
/// the ads services it switches). Placed beside the registry at design time, after the AdsManager;
/// when created it needs the registry's AdsManager, data root and static data.
class AdsDisablerManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "AdsDisablerManager"; }

    /// Starts the purchase of the ads-disabler product through the ShopManager.
    void BuyAdsDisabler();

protected:
    void Awake() override;

private:
    void UpdateAds();
    void OnGodResourcesChanged();

    // the registry's managers live for the whole run, as does this component
    AdsManager* _adsManager = nullptr;
    UserData* _god = nullptr;
    std::string _adsDisablerIdent;
};

}  // namespace arena
