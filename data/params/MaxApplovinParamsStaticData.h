#pragma once

#include <string>

namespace arena {

/// Ad mediation keys and ad unit ids; part of the data model, read by nothing here.
struct MaxApplovinParamsStaticData {
    std::string SdkKey;
    std::string AndroidInterstitialAdUnitId;
    std::string AndroidRewardedAdUnitId;
    std::string AndroidBannerAdUnitId;
    std::string IosInterstitialAdUnitId;
    std::string IosRewardedAdUnitId;
    std::string IosBannerAdUnitId;

    template <class V>
    void Reflect(V& v) {
        v("SdkKey", SdkKey);
        v("AndroidInterstitialAdUnitId", AndroidInterstitialAdUnitId);
        v("AndroidRewardedAdUnitId", AndroidRewardedAdUnitId);
        v("AndroidBannerAdUnitId", AndroidBannerAdUnitId);
        v("IosInterstitialAdUnitId", IosInterstitialAdUnitId);
        v("IosRewardedAdUnitId", IosRewardedAdUnitId);
        v("IosBannerAdUnitId", IosBannerAdUnitId);
    }

    /// The Android target's ids (the only target built).
    const std::string& InterstitialAdUnitId() const { return AndroidInterstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return AndroidRewardedAdUnitId; }
    const std::string& BannerAdUnitId() const { return AndroidBannerAdUnitId; }
};

}  // namespace arena
