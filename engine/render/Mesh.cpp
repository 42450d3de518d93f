/*
 * Maps primitives to their file names and back through one table, and gives the box each shape
 * fills.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// Both lookups scan this table, so a new PrimitiveType needs a row here, or Name would answer
// "Cube" for it.
constexpr std::array<std::pair<PrimitiveType, const char*>, 6> kNames = {{
    {PrimitiveType::Cube, "Cube"},
    {PrimitiveType::Sphere, "Sphere"},
    {PrimitiveType::Capsule, "Capsule"},
    {PrimitiveType::Cylinder, "Cylinder"},
    {PrimitiveType::Plane, "Plane"},
    {PrimitiveType::Quad, "Quad"},
}};
}  // namespace

// The second argument is the full size, not half of it: the capsule's 2 spans y from -1 to 1.
// Plane and Quad are flat, so one axis is zero.
Bounds Mesh::localBounds() const {
    switch (primitive) {
        case PrimitiveType::Cube:
            return Bounds(Vector3::zero(), Vector3(1, 1, 1));
        case PrimitiveType::Sphere:
            return Bounds(Vector3::zero(), Vector3(1, 1, 1));
        case PrimitiveType::Capsule:
            return Bounds(Vector3::zero(), Vector3(1, 2, 1));
        case PrimitiveType::Cylinder:
            return Bounds(Vector3::zero(), Vector3(1, 2, 1));
        case PrimitiveType::Plane:
            return Bounds(Vector3::zero(), Vector3(10, 0, 10));
        case PrimitiveType::Quad:
            return Bounds(Vector3::zero(), Vector3(1, 1, 0));
    }
    return {};
}

const char* Mesh::Name(PrimitiveType type) {
    for (const auto& [t, n] : kNames)
        if (t == type) return n;
    return "Cube";
}

// The match is exact and case-sensitive: "cube" gives nullopt.
std::optional<PrimitiveType> Mesh::FromName(std::string_view name) {
    for (const auto& [t, n] : kNames)
        if (name == n) return t;
    return std::nullopt;
}

}  // namespace engine
