#pragma once

#include <memory>

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"

namespace arena {

/// Scrolls the main texture of its renderer's shared material, so every object drawn with that
/// material scrolls together. When created it takes the material (none: it does nothing), notes
/// the game time and reads the "_MainTex" offset; every frame it adds the game time elapsed
/// since then times (OffsetXSpeed, OffsetYSpeed) to the offset, and a component that has
/// reached -1 or below, or 1 or above, restarts from 0 (not from what is left over), then
/// writes the offset back.
class TextureMover : public engine::Behaviour {
public:
    const char* TypeName() const override { return "TextureMover"; }

    float OffsetXSpeed = 1.0f;
    float OffsetYSpeed = 1.0f;

    /// The wrap of one offset component.
    static float Wrap(float value) { return value <= -1.0f || value >= 1.0f ? 0.0f : value; }

    template <class V>
    void Reflect(V& v) {
        v("OffsetXSpeed", OffsetXSpeed);
        v("OffsetYSpeed", OffsetYSpeed);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> _material;
    float _lastTime = 0.0f;
    engine::Vector2 _tempVector;
};

}  // namespace arena
