#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"

namespace arena {

/// When enabled, sets the main camera's depth-texture mode to `DepthTextureMode` (nothing
/// without a main camera). In files the flags are their number, 0..7.
class CameraDepthTextureModeChanger : public engine::Behaviour {
public:
    const char* TypeName() const override { return "CameraDepthTextureModeChanger"; }

    engine::DepthTextureMode DepthTextureMode = engine::DepthTextureMode::None;

    template <class V>
    void Reflect(V& v) {
        v("DepthTextureMode", DepthTextureMode);
        if constexpr (V::IsReader) {
            const int mode = static_cast<int>(DepthTextureMode);
            if (mode < 0 || mode > 7)
                throw engine::SerializationError(v.context().Describe(
                    v.path() + ".DepthTextureMode", "must be flags 0..7 (1 Depth, 2 DepthNormals, 4 MotionVectors)"));
        }
    }

protected:
    void OnEnable() override;
};

}  // namespace arena
