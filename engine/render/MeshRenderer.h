#pragma once

#include "engine/render/PrimitiveRenderer.h"

namespace engine {

/// Draws a built-in mesh with its material.
class MeshRenderer : public PrimitiveRenderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }
};

}  // namespace engine
