#pragma once

#include <string>

namespace arena {

/// Ad network keys; part of the data model, read by nothing here.
struct EngineAdsParamsStaticData {
    std::string IosAppkey;
    std::string AndroidAppKey;

    template <class V>
    void Reflect(V& v) {
        v("IosAppkey", IosAppkey);
        v("AndroidAppKey", AndroidAppKey);
    }
};

}  // namespace arena
