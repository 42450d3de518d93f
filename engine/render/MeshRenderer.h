#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Draws a built-in mesh with its material.
class MeshRenderer : public Renderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }

    Mesh mesh;

    Bounds localBounds() const override { return mesh.localBounds(); }

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("mesh", mesh);
    }
};

}  // namespace engine
