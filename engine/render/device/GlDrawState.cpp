/*
 * Translates one draw call's blend, cull, depth, colour-write and scissor fields into the matching
 * GL switches, ahead of the draw itself.
 */
#include "engine/render/device/GlDrawState.h"

#include <epoxy/gl.h>

namespace engine {

void GlApplyDrawState(const DrawCall& d) {
    switch (d.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target's coverage accumulates: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // the target's alpha stays as it is
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    if (d.cull == CullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // The depth and colour masks outlive this call and also limit glClear, so whoever clears next
    // must open them first.
    switch (d.depth) {
        case DepthMode::Off: glDisable(GL_DEPTH_TEST); glDepthMask(GL_FALSE); break;
        case DepthMode::Test: glEnable(GL_DEPTH_TEST); glDepthFunc(GL_LESS); glDepthMask(GL_FALSE); break;
        case DepthMode::TestWrite: glEnable(GL_DEPTH_TEST); glDepthFunc(GL_LESS); glDepthMask(GL_TRUE); break;
        case DepthMode::LessEqualTest: glEnable(GL_DEPTH_TEST); glDepthFunc(GL_LEQUAL); glDepthMask(GL_FALSE); break;
    }
    const GLboolean c = d.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
    // A width of zero or less means no scissor rectangle.
    if (d.scissor[2] > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(d.scissor[0], d.scissor[1], d.scissor[2], d.scissor[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace engine
