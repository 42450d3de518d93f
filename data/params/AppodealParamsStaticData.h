#pragma once

#include <string>

namespace arena {

/// Ad mediation keys; part of the data model, read by nothing here.
struct AppodealParamsStaticData {
    std::string IosAppkey;
    std::string AndroidAppKey;
    std::string IosAdMobAppId;

    template <class V>
    void Reflect(V& v) {
        v("IosAppkey", IosAppkey);
        v("AndroidAppKey", AndroidAppKey);
        v("IosAdMobAppId", IosAdMobAppId);
    }
};

}  // namespace arena
