#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A renderer of one built-in mesh; the shared part of MeshRenderer and SkinnedMeshRenderer.
class PrimitiveRenderer : public Renderer {
public:
    Mesh mesh;

    Bounds localBounds() const override { return mesh.localBounds(); }

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("mesh", mesh);
    }
};

}  // namespace engine
