#pragma once

#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"

namespace arena {

/// When first active, gives the renderer on its object one element of `Materials`, drawn
/// uniformly with the shared generator (one draw). With no renderer or an empty list nothing is
/// drawn and nothing changes.
class RandomMaterial : public engine::Behaviour {
public:
    const char* TypeName() const override { return "RandomMaterial"; }

    std::vector<std::shared_ptr<engine::Material>> Materials;

    template <class V>
    void Reflect(V& v) {
        v("Materials", Materials);
    }

protected:
    void Start() override;
};

}  // namespace arena
