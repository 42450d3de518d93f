/*
 * Copies its fields into the material before either use of it, drawing the image or describing the
 * grade.
 */
#include "behaviours/BrightnessEffect.h"

namespace arena {

engine::Material& BrightnessEffect::SyncMaterial() {
    engine::Material& m = *material();
    m.SetFloat("_Brightness", Brightness);
    m.SetFloat("_Contrast", Contrast);
    m.SetFloat("_Saturation", Saturation);
    return m;
}

void BrightnessEffect::OnRenderImage(const engine::RenderImage& source, const engine::RenderImage& destination) {
    Blit(source, destination, &SyncMaterial());
}

// Syncing first means a field changed since the last image already counts.
bool BrightnessEffect::PixelGrade(engine::ColorGrade& grade) {
    SyncMaterial();
    return MaterialGrade(grade);
}

}  // namespace arena
