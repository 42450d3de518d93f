#pragma once

#include <cstdint>

#include "data/StaticRef.h"

namespace arena {

class ChestStaticData;
class ResourceStaticData;

/// Ads policy parameters. The two references are written as Idents and refer to catalogue
/// entries once the static data is loaded; an empty Ident means none.
struct AdsParamsStaticData {
    /// Test mode for ad networks; nothing reads it.
    bool IsTest = false;
    /// Least time in seconds between two interstitials.
    uint32_t InterstitialInterval = 0;
    /// No interstitial before this many seconds after the session start.
    uint32_t InterstitialStartSessionDelay = 0;
    /// A rewarded ad restarts the interstitial interval.
    bool ResetInterstitialShowTimeOnRewarded = false;
    /// The resource whose possession switches interstitials off.
    StaticRef<ResourceStaticData> AdsDisablerResource;
    /// The store product that grants AdsDisablerResource.
    StaticRef<ChestStaticData> AdsDisablerChest;

    template <class V>
    void Reflect(V& v) {
        v("IsTest", IsTest);
        v("InterstitialInterval", InterstitialInterval);
        v("InterstitialStartSessionDelay", InterstitialStartSessionDelay);
        v("ResetInterstitialShowTimeOnRewarded", ResetInterstitialShowTimeOnRewarded);
        v("AdsDisablerResource", AdsDisablerResource);
        v("AdsDisablerChest", AdsDisablerChest);
    }
};

}  // namespace arena
