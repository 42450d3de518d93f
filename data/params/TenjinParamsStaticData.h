#pragma once

#include <string>

namespace arena {

/// Attribution service key; part of the data model, read by nothing here.
struct TenjinParamsStaticData {
    std::string ApiKey;

    template <class V>
    void Reflect(V& v) {
        v("ApiKey", ApiKey);
    }
};

}  // namespace arena
