#pragma once

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"

namespace engine {

/// The scene's sun: a directional light shining along its object's forward axis. The first
/// active one found lights the frame; without any the renderer uses a default afternoon sun.
class Light : public Behaviour {
public:
    const char* TypeName() const override { return "Light"; }

    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    /// How dark a full shadow is, 0 (none) to 1 (black); 0 also skips the shadow pass.
    float shadowStrength = 0.6f;

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("shadowStrength", shadowStrength);
        if constexpr (V::IsReader) {
            if (!(intensity >= 0.0f))
                throw SerializationError(v.context().Describe(v.path() + ".intensity", "must not be negative"));
            if (!(shadowStrength >= 0.0f && shadowStrength <= 1.0f))
                throw SerializationError(v.context().Describe(v.path() + ".shadowStrength", "must lie in 0..1"));
        }
    }
};

}  // namespace engine
