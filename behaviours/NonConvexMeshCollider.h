#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/physics/FieldRule.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Mesh.h"

namespace arena {

/// A collider that follows a concave mesh, as a grid of boxes (one kind for static and dynamic
/// bodies alike; the physics keeps to boxes, spheres and capsules). When created it takes the
/// triangles of the mesh of the MeshRenderer on its object (else of `mesh`), in the object's own
/// space, marks every cell of a grid of `cellSize` cubes that a triangle passes through (so the
/// boxes follow the surface: a bowl stays open), joins neighbouring marked cells along x into
/// one box each, and builds them as children named "NonConvex_Box" with a BoxCollider each,
/// carrying `isTrigger`, `material`, the object's tag and layer. Under a Rigidbody (its own or
/// one above) they make up that body's compound shape; otherwise they are static. Then it
/// disables itself. A grid of more than kMaxCells cells is refused with an error naming the
/// object, and nothing is built.
class NonConvexMeshCollider : public engine::Behaviour {
public:
    const char* TypeName() const override { return "NonConvexMeshCollider"; }

    static constexpr long long kMaxCells = 1 << 20;

    engine::Mesh mesh;
    float cellSize = 0.25f;
    bool isTrigger = false;
    std::shared_ptr<engine::PhysicMaterial> material;

    /// A box of the grid in the mesh's space.
    struct Cell {
        engine::Vector3 center;
        engine::Vector3 size;
    };
    /// The boxes covering `triangles` (three corners each) with cubes of `cellSize`; runs along
    /// x are joined. Empty when the grid would exceed kMaxCells (`tooLarge` then true).
    static std::vector<Cell> BoxGrid(const std::vector<engine::Vector3>& triangles, float cellSize, bool& tooLarge);

    /// The objects built when the component was created.
    const std::vector<engine::Handle<engine::GameObject>>& built() const { return built_; }

    template <class V>
    void Reflect(V& v) {
        v("mesh", mesh);
        v("cellSize", cellSize);
        v("isTrigger", isTrigger);
        v("material", material);
        engine::FieldRule::Require(v, cellSize > 0.0f, "cellSize", "cellSize must be greater than 0");
    }

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<engine::GameObject>> built_;
};

}  // namespace arena
