#pragma once

#include "engine/render/RenderTypes.h"

namespace engine {

/// Sources of the built-in shaders. Written for GLSL 3.30 core and GLSL ES 3.00 alike: no
/// version line (the device adds it), precision-safe, attributes bound by name.
struct Shaders {
    static ShaderDesc Lit();          ///< Standard and Transparent: sun, ambient, shadows, fog
    static ShaderDesc Unlit();
    static ShaderDesc ShadowDepth();
    static ShaderDesc Sky();          ///< procedural gradient sky with a sun, full-screen triangle
    static ShaderDesc Ui();           ///< pixel-space quads: images and glyphs
    static ShaderDesc DebugLine();    ///< world-space lines in their vertices' colour, unlit
};

}  // namespace engine
