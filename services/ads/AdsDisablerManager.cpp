/*
 * Keeps the ads switch in step with the profile. Awake caches the managers, subscribes to profile
 * changes and derives the switch once; after that each change event derives it again. Buying only
 * starts a shop purchase, and the switch moves when the profile reports the change.
 */
#include "services/ads/AdsDisablerManager.h"

#include <stdexcept>

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "engine/object/Handle.h"
#include "rewards/ShopManager.h"
#include "services/ads/AdsManager.h"

namespace arena {

namespace {

GameManager& Registry() { return RequireGameManager("AdsDisablerManager"); }

}  // namespace

void AdsDisablerManager::Awake() {
    GameManager& registry = Registry();
    _adsManager = registry.GetManager<AdsManager>();
    _god = &registry.GetManager<DynamicDataContainer>()->God();
    const auto& resource = registry.GetManager<StaticDataContainer>()->AdsParams.AdsDisablerResource;
    _adsDisablerIdent = resource.Ident();
    // the profile lives as long as the registry; the handle keeps a gone manager from being called
    engine::Handle<AdsDisablerManager> self(this);
    _god->UserDataChangedEvent.Subscribe([self] {
        if (AdsDisablerManager* manager = self.get()) manager->OnGodResourcesChanged();
    });
    // The event reports only later changes, so the state already in the profile is applied here.
    UpdateAds();
}

void AdsDisablerManager::UpdateAds() {
    // no disabler resource configured: nothing the user holds removes ads
    const bool owned = !_adsDisablerIdent.empty() &&
                       _god->GetItemAmount(ChestPartItemType::Resource, _adsDisablerIdent) > 0;
    // Runs on every profile change; AdsManager ignores a value equal to the current one, so going
    // from 1 unit to 2 raises nothing.
    _adsManager->SetInterstitialDisabled(owned);
}

void AdsDisablerManager::OnGodResourcesChanged() {
    UpdateAds();
}

void AdsDisablerManager::BuyAdsDisabler() {
    GameManager& registry = Registry();
    const auto& chest = registry.GetManager<StaticDataContainer>()->AdsParams.AdsDisablerChest;
    if (!chest) throw std::logic_error("AdsDisablerManager: AdsParams.AdsDisablerChest names no chest");
    registry.GetManager<ShopManager>()->Buy(*chest);
}

}  // namespace arena
