#pragma once

#include "engine/reflect/DataAsset.h"

namespace arena {

/// The arena camera's colour grade (a data asset, "ColorGrade.asset.json"): the values the
/// main camera's BrightnessEffect is given when it is created (CameraColorGrade). Each 1 leaves
/// the picture as drawn.
class ColorGradeSettings : public engine::DataAsset {
public:
    float Brightness = 1.0f;
    float Contrast = 1.0f;
    float Saturation = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v("Brightness", Brightness);
        v("Contrast", Contrast);
        v("Saturation", Saturation);
        if constexpr (V::IsReader) {
            for (auto [name, value] : {std::pair{"Brightness", Brightness}, std::pair{"Contrast", Contrast},
                                       std::pair{"Saturation", Saturation}})
                if (!(value >= 0.0f && value <= 4.0f))
                    throw engine::SerializationError(v.context().Describe(name, "must lie in 0..4"));
        }
    }

    /// Makes the type nameable in asset files. Idempotent.
    static void RegisterAssetType();
};

}  // namespace arena
