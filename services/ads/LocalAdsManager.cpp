#include "services/ads/LocalAdsManager.h"

namespace arena {

void LocalAdsManager::Init() {
    for (Slot* slot : {&_interstitial, &_rewarded, &_banner}) {
        *slot = Slot{};
        StartLoading(*slot);
    }
}

void LocalAdsManager::StartLoading(Slot& slot) {
    slot.ready = FramesToLoad <= 0;
    slot.loadIn = slot.ready ? -1 : FramesToLoad;
}

void LocalAdsManager::Request(Slot& slot) {
    if (!slot.ready) return;
    slot.ready = false;
    // reported on a later frame at the earliest, as a network would
    slot.showIn = FramesToShow > 0 ? FramesToShow : 1;
}

void LocalAdsManager::ShowBanner(BannerPlacementType placementType) {
    if (!CanShowBanner(placementType)) return;
    _bannerPlacement = placementType;
    Request(_banner);
}

void LocalAdsManager::HideBanners() {
    _bannerVisible = false;
    _bannerPlacement = BannerPlacementType::None;
    if (_banner.showIn > 0) {
        // a banner asked for but not yet up is dropped and loads again
        _banner.showIn = -1;
        StartLoading(_banner);
    }
    _banner.clickIn = -1;
}

void LocalAdsManager::Tick(Slot& slot, engine::Event<>* loaded, engine::Event<>& shown, engine::Event<>& clicked) {
    if (slot.clickIn > 0 && --slot.clickIn == 0) {
        slot.clickIn = -1;
        clicked.Invoke();
    }
    if (slot.loadIn > 0 && --slot.loadIn == 0) {
        slot.loadIn = -1;
        slot.ready = true;
        if (loaded) loaded->Invoke();
    }
    if (slot.showIn > 0 && --slot.showIn == 0) {
        slot.showIn = -1;
        if (&slot == &_banner) _bannerVisible = true;
        // the next ad starts loading as soon as this one is up; a banner stays up until hidden
        if (&slot != &_banner) StartLoading(slot);
        shown.Invoke();
        if (FramesToClick == 0) clicked.Invoke();
        else if (FramesToClick > 0) slot.clickIn = FramesToClick;
    }
}

void LocalAdsManager::Update() {
    Tick(_interstitial, nullptr, OnInterstitialShown, OnInterstitialClicked);
    Tick(_rewarded, nullptr, OnRewardedShown, OnRewardedClicked);
    Tick(_banner, &OnBannerLoaded, OnBannerShown, OnBannerClicked);
}

}  // namespace arena
