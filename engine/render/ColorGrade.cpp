#include "engine/render/ColorGrade.h"

#include <algorithm>

#include "engine/render/RenderTypes.h"

namespace engine {

namespace {
// the luminance weights of Shaders::ColorGrade
constexpr float kLuma[3] = {0.2126f, 0.7152f, 0.0722f};
}  // namespace

void ColorGrade::Matrix(float (&m)[16], bool additive) const {
    std::fill(std::begin(m), std::end(m), 0.0f);
    // out_i = contrast * brightness * (saturation * c_i + (1 - saturation) * luma . c)
    //         + 0.5 * (1 - contrast)
    const float scale = contrast * brightness;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m[column * 4 + row] = scale * ((row == column ? saturation : 0.0f) + (1.0f - saturation) * kLuma[column]);
    const float offset = additive ? 0.0f : 0.5f * (1.0f - contrast);
    m[12] = m[13] = m[14] = offset;
    m[15] = 1.0f;
}

Color ColorGrade::Apply(const Color& c) const {
    float m[16];
    Matrix(m);
    const float in[3] = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f)};
    float out[3];
    for (int row = 0; row < 3; ++row)
        out[row] = std::clamp(m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row], 0.0f, 1.0f);
    return Color(out[0], out[1], out[2], c.a);
}

void ColorGrade::AddUniform(UniformList& u, bool additive) const {
    float m[16];
    Matrix(m, additive);
    u.Mat4("uColorGrade", m);
}

}  // namespace engine
