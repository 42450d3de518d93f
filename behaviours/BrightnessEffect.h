#pragma once

#include "engine/render/ImageEffect.h"

namespace arena {

/// A colour grade of the camera's image: for every rendered image it sets the material's
/// "_Brightness", "_Contrast" and "_Saturation" to its three fields and draws the image through
/// the material into the output. The shader is chosen on the template ("shader", "ColorGrade"
/// unless set; Shaders::ColorGrade gives the formula); each value 1 leaves the image as it is.
/// With that shader and no texture offset it is a grade of each pixel alone, which the camera's
/// world shaders then apply as they draw (PixelGrade), the material's floats kept the same.
class BrightnessEffect : public engine::ImageEffect {
public:
    BrightnessEffect() { shader = "ColorGrade"; }
    const char* TypeName() const override { return "BrightnessEffect"; }

    float Brightness = 1.0f;
    float Contrast = 1.0f;
    float Saturation = 1.0f;

    void OnRenderImage(const engine::RenderImage& source, const engine::RenderImage& destination) override;
    bool PixelGrade(engine::ColorGrade& grade) override;

    template <class V>
    void Reflect(V& v) {
        ImageEffect::Reflect(v);
        v("Brightness", Brightness);
        v("Contrast", Contrast);
        v("Saturation", Saturation);
    }

private:
    /// The material with the three fields as its floats.
    engine::Material& SyncMaterial();
};

}  // namespace arena
