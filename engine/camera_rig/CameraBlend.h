#pragma once

#include <string>

#include "engine/camera_rig/CameraBlendStyle.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"

namespace engine {

/// A blend's curve and length. A cut, or a time of zero or less, switches at once.
struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;

    constexpr CameraBlend() = default;
    constexpr CameraBlend(CameraBlendStyle style_, float time_) : style(style_), time(time_) {}

    bool isCut() const { return style == CameraBlendStyle::Cut || !(time > 0.0f); }
    /// Weight of the incoming camera after `elapsed` seconds: 0 at the start, 1 at `time`.
    float Weight(float elapsed) const;

    template <class V>
    void Reflect(V& v) {
        v("style", style);
        v("time", time);
        if constexpr (V::IsReader) {
            const int s = static_cast<int>(style);
            if (s < 0 || s > 2)
                throw SerializationError(
                    v.context().Describe(v.path() + ".style", "expected 0 (Cut), 1 (EaseInOut) or 2 (Linear)"));
            if (time < 0.0f)
                throw SerializationError(v.context().Describe(v.path() + ".time", "must not be negative"));
        }
    }
};

}  // namespace engine
