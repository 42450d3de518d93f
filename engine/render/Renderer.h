#pragma once

#include <memory>

#include "engine/math/Bounds.h"
#include "engine/object/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/ShadowCastingMode.h"

namespace engine {

/// Something drawn: a material, shadow settings and a shape whose world bounds are known.
/// A disabled renderer is not drawn; its bounds are still reported.
class Renderer : public Component {
public:
    const char* TypeName() const override { return "Renderer"; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool value) { enabled_ = value; }

    /// Shared material; null draws with the default material.
    std::shared_ptr<Material> material;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    /// The shape's box in the object's own space.
    virtual Bounds localBounds() const = 0;
    /// World axis-aligned box enclosing localBounds() under the transform's localToWorldMatrix.
    Bounds bounds() const;

    template <class V>
    void Reflect(V& v) {
        v("material", material);
        v("shadowCastingMode", shadowCastingMode);
        v("receiveShadows", receiveShadows);
        if constexpr (V::IsReader) {
            const int mode = static_cast<int>(shadowCastingMode);
            if (mode < 0 || mode > 3)
                throw SerializationError(v.context().Describe(
                    v.path() + ".shadowCastingMode",
                    "expected 0 (Off), 1 (On), 2 (TwoSided) or 3 (ShadowsOnly)"));
        }
    }

private:
    bool enabled_ = true;
};

}  // namespace engine
