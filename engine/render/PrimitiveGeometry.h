#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// Triangles of a built-in shape in the sizes Mesh documents, with outward normals and UVs.
/// Every triangle winds counter-clockwise seen from the side its normals face.
struct PrimitiveGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    static PrimitiveGeometry Build(PrimitiveType type);
    /// A sphere of diameter 1 with the given detail (Build uses 24 segments and 16 stacks).
    static PrimitiveGeometry Sphere(int segments, int stacks);
    /// The capsule of Build with the given detail (Build uses 20 segments and 12 stacks).
    static PrimitiveGeometry Capsule(int segments, int stacks);
};

}  // namespace engine
