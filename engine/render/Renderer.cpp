#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/object/Transform.h"

namespace engine {

std::shared_ptr<Material> Renderer::material() {
    if (!sharedMaterial || sharedMaterial.get() != owned_) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        owned_ = sharedMaterial.get();
    }
    return sharedMaterial;
}

void Renderer::set_material(std::shared_ptr<Material> value) {
    sharedMaterial = std::move(value);
    owned_ = sharedMaterial.get();
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // the box of the eight transformed corners: each world half-size is the sum of the
    // local half-sizes weighted by the absolute matrix entries
    Vector3 center = m.MultiplyPoint3x4(local.center);
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        float e = 0.0f;
        for (int col = 0; col < 3; ++col) e += std::fabs(m(row, col)) * local.extents[col];
        extents[row] = e;
    }
    Bounds world;
    world.center = center;
    world.extents = extents;
    return world;
}

}  // namespace engine
