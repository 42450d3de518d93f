#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

/// The built-in shapes, in their usual unit sizes: Cube 1x1x1, Sphere diameter 1, Capsule and
/// Cylinder diameter 1 and height 2 along y, Plane 10x10 in xz, Quad 1x1 in xy; all centred.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// The shape a renderer draws; in files it is the primitive's name ("Capsule").
struct Mesh {
    PrimitiveType primitive = PrimitiveType::Cube;

    /// Axis-aligned box of the shape in its own space.
    Bounds localBounds() const;
    static const char* Name(PrimitiveType type);
    static std::optional<PrimitiveType> FromName(std::string_view name);
    bool operator==(const Mesh&) const = default;
};

template <>
struct FieldCodec<Mesh> {
    static void Read(const Json& j, Mesh& out, ReadContext& ctx, const std::string& path) {
        std::optional<PrimitiveType> type;
        if (j.is_string()) type = Mesh::FromName(j.get<std::string>());
        if (!type)
            throw SerializationError(
                ctx.Describe(path,
                             "expected one of \"Cube\", \"Sphere\", \"Capsule\", \"Cylinder\", "
                             "\"Plane\", \"Quad\", got " +
                                 j.dump()));
        out.primitive = *type;
    }
    static void Write(const Mesh& v, Json& out) { out = Mesh::Name(v.primitive); }
};

}  // namespace engine
