#pragma once

#include "services/ads/BaseAdsManager.h"

namespace arena {

/// A local ad network for tests and headless runs: no network, nothing drawn. Each kind of ad
/// (interstitial, rewarded, banner) becomes ready FramesToLoad frames after Init and again after
/// each showing; a show request is reported shown FramesToShow frames later (banners: loaded when
/// ready, shown after the request), and clicked FramesToClick frames after that when that is 0 or
/// more. Frames are counted in Update, so the component must be enabled.
class LocalAdsManager : public BaseAdsManager {
public:
    const char* TypeName() const override { return "LocalAdsManager"; }

    int FramesToLoad = 3;
    int FramesToShow = 2;
    /// Negative: the user never clicks.
    int FramesToClick = -1;

    template <class V>
    void Reflect(V& v) {
        v("FramesToLoad", FramesToLoad);
        v("FramesToShow", FramesToShow);
        v("FramesToClick", FramesToClick);
    }

    void Init() override;
    bool CanShowInterstitial() override { return _interstitial.ready; }
    void ShowInterstitial() override { Request(_interstitial); }
    bool CanShowRewarded() override { return _rewarded.ready; }
    void ShowRewarded() override { Request(_rewarded); }
    bool CanShowBanner(BannerPlacementType placementType) override {
        return _banner.ready && placementType != BannerPlacementType::None;
    }
    void ShowBanner(BannerPlacementType placementType) override;
    void HideBanners() override;

    /// Whether a banner is on (reported shown and not hidden since).
    bool bannerVisible() const { return _bannerVisible; }
    BannerPlacementType bannerPlacement() const { return _bannerPlacement; }

protected:
    void Update() override;

private:
    /// Countdowns of one kind of ad; -1 is idle.
    struct Slot {
        bool ready = false;
        int loadIn = -1;
        int showIn = -1;
        int clickIn = -1;
    };
    void Request(Slot& slot);
    void StartLoading(Slot& slot);
    /// Advances one frame; raises `loaded` when it becomes ready (if given), `shown`, `clicked`.
    void Tick(Slot& slot, engine::Event<>* loaded, engine::Event<>& shown, engine::Event<>& clicked);

    Slot _interstitial;
    Slot _rewarded;
    Slot _banner;
    bool _bannerVisible = false;
    BannerPlacementType _bannerPlacement = BannerPlacementType::None;
};

}  // namespace arena
