#pragma once

#include <string>

namespace arena {

/// Ad unit ids of an ad network; part of the data model, read by nothing here.
struct HMSParamsStaticData {
    std::string InterstitialAdId;
    std::string RewardedAdId;
    std::string BannerAdId;

    template <class V>
    void Reflect(V& v) {
        v("InterstitialAdId", InterstitialAdId);
        v("RewardedAdId", RewardedAdId);
        v("BannerAdId", BannerAdId);
    }
};

}  // namespace arena
