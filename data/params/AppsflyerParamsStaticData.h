#pragma once

#include <string>

namespace arena {

/// Attribution service keys; part of the data model, read by nothing here.
struct AppsflyerParamsStaticData {
    std::string DevKey;
    std::string IosAppId;

    template <class V>
    void Reflect(V& v) {
        v("DevKey", DevKey);
        v("IosAppId", IosAppId);
    }
};

}  // namespace arena
