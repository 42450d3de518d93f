#pragma once

#include <memory>

#include "data/BaseStaticData.h"
#include "engine/render/Material.h"

namespace arena {

/// A level of the catalogue: its scenery template at Path ("Prefabs/" + Type + "/" + Ident),
/// placed inside the arena's level container, and the sky shown while it is played.
class LevelStaticData : public BaseStaticData {
public:
    /// Resource path of a ".mat.json" material in the asset; null for none.
    std::shared_ptr<engine::Material> SkyboxMaterial;

    template <class V>
    void Reflect(V& v) {
        BaseStaticData::Reflect(v);
        v("SkyboxMaterial", SkyboxMaterial);
    }
};

}  // namespace arena
