#pragma once

#include "engine/render/PrimitiveRenderer.h"

namespace engine {

/// Draws an animated avatar's body: a built-in mesh posed from the Animator found on the object
/// or above it. A type of its own so that code can look up an avatar's body renderer.
class SkinnedMeshRenderer : public PrimitiveRenderer {
public:
    const char* TypeName() const override { return "SkinnedMeshRenderer"; }
};

}  // namespace engine
