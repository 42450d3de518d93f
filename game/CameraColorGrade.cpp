/*
 * Copies brightness, contrast and saturation one way, from the settings asset to the effect, so a
 * later change to the asset needs another Apply.
 */
#include "game/CameraColorGrade.h"

#include "behaviours/BrightnessEffect.h"

namespace arena {

void ColorGradeSettings::RegisterAssetType() { engine::DataAsset::Register<ColorGradeSettings>("ColorGradeSettings"); }

void CameraColorGrade::Apply() {
    auto* effect = GetComponent<BrightnessEffect>();
    if (!effect || !Settings) return;
    effect->Brightness = Settings->Brightness;
    effect->Contrast = Settings->Contrast;
    effect->Saturation = Settings->Saturation;
}

}  // namespace arena
