#pragma once

#include <string>

namespace arena {

/// Ad network key; part of the data model, read by nothing here.
struct ApplovinParamsStaticData {
    std::string SdkKey;

    template <class V>
    void Reflect(V& v) {
        v("SdkKey", SdkKey);
    }
};

}  // namespace arena
