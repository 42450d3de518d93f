#pragma once

#include "engine/render/RenderTypes.h"

namespace engine {

/// Sources of the built-in shaders. Written for GLSL 3.30 core and GLSL ES 3.00 alike: no
/// version line (the device adds it), precision-safe, attributes bound by name.
struct Shaders {
    /// The world's shaders (Lit, Unlit, Sky, DebugLine, Particle) end with the view's colour grade
    /// ("uColorGrade": see ColorGrade), which every draw of theirs must set.
    static ShaderDesc Lit();          ///< Standard and Transparent: sun, ambient, shadows, fog
    static ShaderDesc Unlit();
    static ShaderDesc ShadowDepth();
    static ShaderDesc Sky();          ///< procedural gradient sky with a sun, full-screen triangle
    static ShaderDesc Ui();           ///< pixel-space quads: images and glyphs
    static ShaderDesc DebugLine();    ///< world-space lines in their vertices' colour, unlit
    static ShaderDesc Particle();     ///< camera-facing instanced squares, soft spots or textured
    /// Full-screen image effects (one triangle over the viewport, the source as "_MainTex").
    static ShaderDesc Copy();
    /// Brightness b, contrast k and saturation s of colour c (each 1 leaves the image as it is):
    /// c' = c * b; L = luma of c' (0.2126 R + 0.7152 G + 0.0722 B); c'' = L + (c' - L) * s;
    /// out = clamp((c'' - 0.5) * k + 0.5, 0, 1). Saturation 0 is grey, contrast 0 flat grey.
    static ShaderDesc ColorGrade();
};

}  // namespace engine
