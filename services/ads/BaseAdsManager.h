#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "services/ads/BannerPlacementType.h"

namespace arena {

/// The do-nothing base of ad network back-ends: nothing can be shown and nothing happens. A
/// back-end raises OnInterstitialShown and OnRewardedShown exactly once per ad actually shown;
/// the other events when its network reports them.
class BaseAdsManager : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BaseAdsManager"; }

    engine::Event<> OnInterstitialShown;
    engine::Event<> OnInterstitialClicked;
    engine::Event<> OnRewardedShown;
    engine::Event<> OnRewardedClicked;
    engine::Event<> OnBannerShown;
    engine::Event<> OnBannerLoaded;
    engine::Event<> OnBannerClicked;

    virtual void Init() {}
    virtual bool CanShowInterstitial() { return false; }
    virtual void ShowInterstitial() {}
    virtual bool CanShowRewarded() { return false; }
    virtual void ShowRewarded() {}
    virtual bool CanShowBanner(BannerPlacementType placementType) {
        (void)placementType;
        return false;
    }
    virtual void ShowBanner(BannerPlacementType placementType) { (void)placementType; }
    virtual void HideBanners() {}
};

}  // namespace arena
