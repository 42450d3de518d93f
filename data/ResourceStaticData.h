#pragma once

#include <string>

#include "data/BaseStaticData.h"

namespace arena {

/// A resource of the catalogue (a currency, the ads disabler, ...); sub-folder "Resources".
class ResourceStaticData : public BaseStaticData {
public:
    template <class V>
    void Reflect(V& v) {
        BaseStaticData::Reflect(v);
    }

    std::string GetPrefabSubFolderName() const override { return "Resources"; }
};

}  // namespace arena
