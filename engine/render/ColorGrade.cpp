/*
 * Folds brightness, contrast and saturation into three coefficients. Apply evaluates them on the
 * CPU and AddUniform passes them to a shader, so both grade from the same numbers.
 */
#include "engine/render/ColorGrade.h"

#include <algorithm>

#include "engine/render/RenderTypes.h"

namespace engine {

namespace {
// the luminance weights of Shaders::ColorGrade
constexpr float kLuma[3] = {0.2126f, 0.7152f, 0.0722f};
}  // namespace

ColorGrade::Coefficients ColorGrade::coefficients(bool additive) const {
    // contrast * (brightness * (saturation * c + (1 - saturation) * luma(c)) - 0.5) + 0.5
    Coefficients k;
    k.own = contrast * brightness * saturation;
    k.lumaWeight = contrast * brightness * (1.0f - saturation);
    // Contrast 2, brightness 1 and saturation 0.5 give own 1, lumaWeight 1 and offset -0.5, so
    // mid-grey stays put: 0.5 + 0.5 - 0.5 = 0.5.
    k.offset = additive ? 0.0f : 0.5f * (1.0f - contrast);
    return k;
}

Color ColorGrade::Apply(const Color& c) const {
    const Coefficients k = coefficients();
    // Clamped before the luminance is taken, so a channel above 1 cannot brighten the other two.
    const float in[3] = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f)};
    const float luma = kLuma[0] * in[0] + kLuma[1] * in[1] + kLuma[2] * in[2];
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(k.own * in[i] + k.lumaWeight * luma + k.offset, 0.0f, 1.0f);
    return Color(out[0], out[1], out[2], c.a);
}

void ColorGrade::AddUniform(UniformList& u, bool additive) const {
    const Coefficients k = coefficients(additive);
    u.Vec4("uColorGrade", k.own, k.lumaWeight, k.offset, 0.0f);
}

}  // namespace engine
