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

    /// The material as loaded and shared: a change to it shows on every renderer that holds
    /// it (in files: "material"). Null draws with the default material.
    std::shared_ptr<Material> sharedMaterial;
    /// This renderer's own material: on first access a copy of the shared one (a default
    /// material when there is none) replaces sharedMaterial for this renderer alone, so later
    /// changes touch no other renderer. Later accesses answer that copy until sharedMaterial
    /// is given another material, which the next access copies again.
    std::shared_ptr<Material> material();
    /// Draws with `value` from now on as this renderer's own material (no copy is made).
    void set_material(std::shared_ptr<Material> value);
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    /// The shape's box in the object's own space.
    virtual Bounds localBounds() const = 0;
    /// World axis-aligned box enclosing localBounds() under the transform's localToWorldMatrix.
    Bounds bounds() const;

    template <class V>
    void Reflect(V& v) {
        v("material", sharedMaterial);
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
    const Material* owned_ = nullptr;  // the copy material() made; sharedMaterial while it is that
};

}  // namespace engine
