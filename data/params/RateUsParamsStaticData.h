#pragma once

namespace arena {

/// Rate-us parameters; the record has no fields.
struct RateUsParamsStaticData {
    template <class V>
    void Reflect(V& v) {
        (void)v;
    }
};

}  // namespace arena
