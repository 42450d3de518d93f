/*
 * Derives the interstitial switch from the amount of one resource in the user's data. Awake looks
 * up the managers, caches the resource's ident, subscribes to data changes and applies the state
 * once; later changes run the same derivation. Buying only starts a shop purchase, so the ads
 * change when the resource reaches the user's data.
 */
#include "rewards/AdsDisablerManager.h"

#include <stdexcept>

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "engine/object/Handle.h"
#include "rewards/ShopManager.h"
#include "services/ads/AdsManager.h"

namespace arena {

void AdsDisablerManager::Awake() {
    _adsManager = &RequireManager<AdsManager>("AdsDisablerManager");
    _god = &RequireManager<DynamicDataContainer>("AdsDisablerManager").God();
    const auto& resource = RequireManager<StaticDataContainer>("AdsDisablerManager").AdsParams.AdsDisablerResource;
    _adsDisablerIdent = resource.Ident();
    // the profile lives as long as the registry; the handle keeps a gone manager from being called
    engine::Handle<AdsDisablerManager> self(this);
    _god->UserDataChangedEvent.Subscribe([self] {
        if (AdsDisablerManager* manager = self.get()) manager->OnGodResourcesChanged();
    });
    // The event reports changes only, so what the user already holds is applied here.
    UpdateAds();
}

void AdsDisablerManager::UpdateAds() {
    // no disabler resource configured: nothing the user holds removes ads
    const bool owned = !_adsDisablerIdent.empty() &&
                       _god->GetItemAmount(ChestPartItemType::Resource, _adsDisablerIdent) > 0;
    _adsManager->SetInterstitialDisabled(owned);
}

void AdsDisablerManager::OnGodResourcesChanged() {
    UpdateAds();
}

void AdsDisablerManager::BuyAdsDisabler() {
    const auto& chest = RequireManager<StaticDataContainer>("AdsDisablerManager").AdsParams.AdsDisablerChest;
    // Throws before the shop is looked up, as Buy needs a chest to refer to.
    if (!chest) throw std::logic_error("AdsDisablerManager: AdsParams.AdsDisablerChest names no chest");
    RequireManager<ShopManager>("AdsDisablerManager").Buy(*chest);
}

}  // namespace arena
