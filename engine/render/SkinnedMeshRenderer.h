#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Draws an animated avatar's body: a built-in mesh posed from the Animator found on the object
/// or above it. A type of its own so that code can look up an avatar's body renderer.
class SkinnedMeshRenderer : public Renderer {
public:
    const char* TypeName() const override { return "SkinnedMeshRenderer"; }

    Mesh mesh;

    Bounds localBounds() const override { return mesh.localBounds(); }

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("mesh", mesh);
    }
};

}  // namespace engine
