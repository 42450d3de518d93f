#pragma once

#include "engine/render/RenderTypes.h"

namespace engine {

/// How a material draws once resolved: which world shader, its texture and tiling, and whether
/// it is blended. A material that cannot be used resolves to `magenta` (unlit, white texture).
struct MaterialLook {
    enum Shader { Lit = 0, Unlit = 1, ShadowOnly = 2 };
    int shader = Lit;  ///< one of Shader; ShadowOnly is set by the collector, never resolved
    bool transparent = false;
    bool additive = false;  ///< "Additive": unlit, transparent, added to what is behind
    bool magenta = false;
    TextureHandle texture;
    float tiling[2] = {1, 1};
    float offset[2] = {0, 0};  ///< the "_MainTex" offset, added after the tiling
};

}  // namespace engine
