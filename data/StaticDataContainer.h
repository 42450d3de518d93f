#pragma once

#include "core/IBaseManager.h"
#include "engine/resources/DataAsset.h"

namespace arena {

/// Root of the design-time data, loaded from the resource "StaticData".
class StaticDataContainer : public engine::DataAsset, public IBaseManager {
public:
    template <class V>
    void Reflect(V& v) {
        (void)v;
    }
};

}  // namespace arena
