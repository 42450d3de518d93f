#pragma once

#include "engine/render/RenderTypes.h"

namespace engine {

/// Sets the GL pipeline state a draw asks for: blending (straight or premultiplied alpha),
/// face culling, depth test and write, colour write and the scissor rectangle. Every field is
/// set on every call, so no draw inherits state from the one before.
void GlApplyDrawState(const DrawCall& draw);

}  // namespace engine
