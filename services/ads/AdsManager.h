#pragma once

#include <cstdint>
#include <vector>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "services/ads/BaseAdsManager.h"

namespace arena {

/// The ads policy between game code and the ad network back-ends. Interstitials wait out a quiet
/// period at the start of each run (AdsParams.InterstitialStartSessionDelay) and a least interval
/// after the last one shown (InterstitialInterval, restarted by a rewarded video when
/// ResetInterstitialShowTimeOnRewarded); InterstitialDisabled (the user removed ads) blocks
/// interstitials and banners, not rewarded videos. Each request goes to the first back-end, in
/// list order, that has an ad ready. Times are TimeUtils::EpochNow seconds, compared unsigned; a
/// time equal to a limit passes. The settings are read from the registry's StaticDataContainer
/// at every question.
///
/// Placed beside the registry at design time; when created it records the run's start and takes
/// as back-ends the BaseAdsManager components already on its object, in component order.
class AdsManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "AdsManager"; }

    // Relayed from every back-end.
    engine::Event<> OnInterstitialShown;
    engine::Event<> OnInterstitialClicked;
    engine::Event<> OnRewardedShown;
    engine::Event<> OnRewardedClicked;
    engine::Event<> OnBannerShown;
    engine::Event<> OnBannerLoaded;
    engine::Event<> OnBannerClicked;
    /// Raised when InterstitialDisabled changes.
    engine::Event<> OnInterstitialDisabledChanged;

    bool InterstitialDisabled() const { return _interstitialDisabled; }
    /// A change stores the value, hides banners when it turns true, and raises
    /// OnInterstitialDisabledChanged; writing the current value does nothing.
    void SetInterstitialDisabled(bool value);

    /// Adds a new back-end T to this object, initialises it, relays its events and appends it to
    /// the list.
    template <class T>
    T* AddManager() {
        T* backEnd = gameObject()->AddComponent<T>();
        Join(backEnd);
        return backEnd;
    }

    bool CanShowInterstitial();
    /// Hands the interstitial to the first back-end that can show one; true when it did. The
    /// interval restarts only when the back-end reports the ad shown.
    bool ShowInterstitial();
    bool CanShowRewarded();
    bool ShowRewarded();
    bool CanShowBanner(BannerPlacementType placementType);
    bool ShowBanner(BannerPlacementType placementType);
    /// Hides banners on every back-end.
    void HideBanners();

    /// Epoch seconds when this manager was created.
    uint32_t sessionStartTime() const { return _sessionStartTime; }
    /// Epoch seconds of the last interstitial reported shown (or rewarded video, by setting); 0
    /// before the first.
    uint32_t lastInterstitialShowTime() const { return _lastInterstitialShowTime; }
    size_t backEndCount() const;

protected:
    void Awake() override;

private:
    void Join(BaseAdsManager* backEnd);
    /// The live back-ends in list order (destroyed ones are skipped).
    std::vector<BaseAdsManager*> BackEnds() const;
    /// Not disabled, and past both the session's quiet period and the interval since the last one.
    bool InterstitialTimingAllows() const;
    BaseAdsManager* FirstThatCanShowInterstitial() const;
    BaseAdsManager* FirstThatCanShowRewarded() const;
    BaseAdsManager* FirstThatCanShowBanner(BannerPlacementType placementType) const;
    void InterstitialShown();
    void RewardedShown();

    bool _interstitialDisabled = false;
    uint32_t _lastInterstitialShowTime = 0;
    uint32_t _sessionStartTime = 0;
    std::vector<engine::Handle<BaseAdsManager>> _managers;
};

}  // namespace arena
