#pragma once

namespace arena {

/// Analytics parameters; the record has no fields.
struct AnalyticsParamsStaticData {
    template <class V>
    void Reflect(V& v) {
        (void)v;
    }
};

}  // namespace arena
