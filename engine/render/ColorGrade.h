#pragma once

#include "engine/math/Color.h"

namespace engine {

class UniformList;

/// A colour grade of a picture, each pixel on its own: the colour times `brightness`, mixed
/// towards its luminance by `saturation` (0 grey, 1 as it is), then spread round mid-grey by
/// `contrast`; each 1 leaves a colour as it is. Shaders::ColorGrade draws it over an image; the
/// world shaders apply the same grade to what they draw when a camera's one image effect is this
/// grade (ImageEffect::PixelGrade), which spares that camera an image of its own and a
/// full-screen copy.
///
/// Every step is affine: the graded colour is own * c + lumaWeight * luma(c) + offset, the same
/// three numbers for every channel. Since an alpha blend's weights add up to one, grading what
/// is drawn and what is under it before they are blended gives what grading the blended picture
/// gives (an additive colour takes the grade without the offset).
struct ColorGrade {
    float brightness = 1.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;

    bool isIdentity() const { return brightness == 1.0f && contrast == 1.0f && saturation == 1.0f; }

    struct Coefficients {
        float own = 1.0f;         ///< weight of the colour itself
        float lumaWeight = 0.0f;  ///< weight of its luminance, added to every channel
        float offset = 0.0f;      ///< added to every channel; 0 for an additive colour
    };
    Coefficients coefficients(bool additive = false) const;

    /// The graded colour, clamped to [0, 1] as a drawn one is; alpha unchanged.
    Color Apply(const Color& c) const;

    /// Adds "uColorGrade" for a world shader's draw: own, luma weight and offset (see Shaders;
    /// the colour is clamped to [0, 1] before it is graded, as a drawn image holds it).
    void AddUniform(UniformList& u, bool additive) const;
};

}  // namespace engine
