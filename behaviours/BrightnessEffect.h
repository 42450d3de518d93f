#pragma once

#include "engine/render/ImageEffect.h"

namespace arena {

/// A colour grade of the camera's image: for every rendered image it sets the material's
/// "_Brightness", "_Contrast" and "_Saturation" to its three fields and draws the image through
/// the material into the output. The shader is chosen on the template ("shader", "ColorGrade"
/// unless set; Shaders::ColorGrade gives the formula); each value 1 leaves the image as it is.
class BrightnessEffect : public engine::ImageEffect {
public:
    BrightnessEffect() { shader = "ColorGrade"; }
    const char* TypeName() const override { return "BrightnessEffect"; }

    float Brightness = 1.0f;
    float Contrast = 1.0f;
    float Saturation = 1.0f;

    void OnRenderImage(const engine::RenderImage& source, const engine::RenderImage& destination) override;

    template <class V>
    void Reflect(V& v) {
        ImageEffect::Reflect(v);
        v("Brightness", Brightness);
        v("Contrast", Contrast);
        v("Saturation", Saturation);
    }
};

}  // namespace arena
