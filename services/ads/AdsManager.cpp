/*
 * Decides whether an ad may be shown and which back-end shows it. Join connects each back-end's
 * events to this manager, and its place in _managers sets its priority. Requests check the policy
 * first and then look for the first live back-end that is ready; the back-end later reports the ad
 * shown, and that report, not the request, restarts the interstitial interval.
 */
#include "services/ads/AdsManager.h"

#include "core/GameManager.h"
#include "core/TimeUtils.h"
#include "data/StaticDataContainer.h"

namespace arena {

namespace {

const AdsParamsStaticData& Params() {
    return RequireManager<StaticDataContainer>("AdsManager").AdsParams;
}

// now >= start + delay, without the sum wrapping round in 32 bits
bool Passed(uint32_t now, uint32_t start, uint32_t delay) {
    // With start 4294967290 and delay 10, a 32-bit sum would wrap to 4 and let now 4294967295
    // pass; in 64 bits the limit is 4294967300 and it does not.
    return static_cast<uint64_t>(now) >= static_cast<uint64_t>(start) + delay;
}

}  // namespace

void AdsManager::Awake() {
    _sessionStartTime = TimeUtils::EpochNow();
    for (const auto& component : gameObject()->components())
        if (auto* backEnd = dynamic_cast<BaseAdsManager*>(component.get())) Join(backEnd);
}

void AdsManager::Join(BaseAdsManager* backEnd) {
    backEnd->Init();
    // The back-end's events hold these handlers and may outlive the manager, so each handler looks
    // it up through the handle and does nothing once it is gone.
    engine::Handle<AdsManager> self(this);
    // Builds a handler that raises the given event member. The two events for full-screen ads
    // shown do not use it, because they also update the interval.
    auto relay = [self](engine::Event<> AdsManager::*event) {
        return [self, event] {
            if (AdsManager* manager = self.get()) (manager->*event).Invoke();
        };
    };
    backEnd->OnInterstitialShown.Subscribe([self] {
        if (AdsManager* manager = self.get()) manager->InterstitialShown();
    });
    backEnd->OnInterstitialClicked.Subscribe(relay(&AdsManager::OnInterstitialClicked));
    backEnd->OnRewardedShown.Subscribe([self] {
        if (AdsManager* manager = self.get()) manager->RewardedShown();
    });
    backEnd->OnRewardedClicked.Subscribe(relay(&AdsManager::OnRewardedClicked));
    backEnd->OnBannerShown.Subscribe(relay(&AdsManager::OnBannerShown));
    backEnd->OnBannerLoaded.Subscribe(relay(&AdsManager::OnBannerLoaded));
    backEnd->OnBannerClicked.Subscribe(relay(&AdsManager::OnBannerClicked));
    // Appended last, so back-ends found in Awake are preferred to ones added later.
    _managers.emplace_back(backEnd);
}

// Returns a fresh list, so callers can loop over it even if a back-end's reaction adds another to
// _managers.
std::vector<BaseAdsManager*> AdsManager::BackEnds() const {
    std::vector<BaseAdsManager*> live;
    for (const auto& handle : _managers)
        if (BaseAdsManager* backEnd = handle.get()) live.push_back(backEnd);
    return live;
}

size_t AdsManager::backEndCount() const {
    return BackEnds().size();
}

void AdsManager::SetInterstitialDisabled(bool value) {
    if (value == _interstitialDisabled) return;
    _interstitialDisabled = value;
    // The new value is already stored here, so code reacting to the hiding or to the event below
    // sees the current setting.
    if (value) HideBanners();
    OnInterstitialDisabledChanged.Invoke();
}

BaseAdsManager* AdsManager::FirstThatCanShowInterstitial() const {
    for (BaseAdsManager* backEnd : BackEnds())
        if (backEnd->CanShowInterstitial()) return backEnd;
    return nullptr;
}

BaseAdsManager* AdsManager::FirstThatCanShowRewarded() const {
    for (BaseAdsManager* backEnd : BackEnds())
        if (backEnd->CanShowRewarded()) return backEnd;
    return nullptr;
}

BaseAdsManager* AdsManager::FirstThatCanShowBanner(BannerPlacementType placementType) const {
    for (BaseAdsManager* backEnd : BackEnds())
        if (backEnd->CanShowBanner(placementType)) return backEnd;
    return nullptr;
}

// With a session start at 1000, a start delay of 60 and an interval of 30, the first interstitial
// may come at 1060. If it is reported shown then, the next may come at 1090. Before the first one
// the last time is 0, so in practice only the start delay counts.
bool AdsManager::InterstitialTimingAllows() const {
    if (_interstitialDisabled) return false;
    const AdsParamsStaticData& params = Params();
    const uint32_t now = TimeUtils::EpochNow();
    return Passed(now, _sessionStartTime, params.InterstitialStartSessionDelay) &&
           Passed(now, _lastInterstitialShowTime, params.InterstitialInterval);
}

bool AdsManager::CanShowInterstitial() {
    return InterstitialTimingAllows() && FirstThatCanShowInterstitial() != nullptr;
}

bool AdsManager::ShowInterstitial() {
    if (!InterstitialTimingAllows()) return false;
    BaseAdsManager* backEnd = FirstThatCanShowInterstitial();
    if (!backEnd) return false;
    // True means that the request was handed over, not that the ad appeared.
    backEnd->ShowInterstitial();
    return true;
}

bool AdsManager::CanShowRewarded() {
    return FirstThatCanShowRewarded() != nullptr;
}

// Skips the timing and the disabled flag on purpose: rewarded videos stay available to users who
// removed ads.
bool AdsManager::ShowRewarded() {
    BaseAdsManager* backEnd = FirstThatCanShowRewarded();
    if (!backEnd) return false;
    backEnd->ShowRewarded();
    return true;
}

bool AdsManager::CanShowBanner(BannerPlacementType placementType) {
    return !_interstitialDisabled && FirstThatCanShowBanner(placementType) != nullptr;
}

bool AdsManager::ShowBanner(BannerPlacementType placementType) {
    // Banners obey the disabled flag but neither the start delay nor the interval.
    if (_interstitialDisabled) return false;
    BaseAdsManager* backEnd = FirstThatCanShowBanner(placementType);
    if (!backEnd) return false;
    backEnd->ShowBanner(placementType);
    return true;
}

void AdsManager::HideBanners() {
    for (BaseAdsManager* backEnd : BackEnds()) backEnd->HideBanners();
}

// Listeners run before the time is stored, so during the event lastInterstitialShowTime still
// gives the previous one.
void AdsManager::InterstitialShown() {
    OnInterstitialShown.Invoke();
    _lastInterstitialShowTime = TimeUtils::EpochNow();
}

void AdsManager::RewardedShown() {
    OnRewardedShown.Invoke();
    // Shares the interstitial's timestamp, so with this setting a rewarded video at 2000 and an
    // interval of 30 hold interstitials back until 2030.
    if (Params().ResetInterstitialShowTimeOnRewarded) _lastInterstitialShowTime = TimeUtils::EpochNow();
}

}  // namespace arena
