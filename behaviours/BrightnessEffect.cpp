#include "behaviours/BrightnessEffect.h"

namespace arena {

void BrightnessEffect::OnRenderImage(const engine::RenderImage& source, const engine::RenderImage& destination) {
    engine::Material& m = *material();
    m.SetFloat("_Brightness", Brightness);
    m.SetFloat("_Contrast", Contrast);
    m.SetFloat("_Saturation", Saturation);
    Blit(source, destination, &m);
}

}  // namespace arena
