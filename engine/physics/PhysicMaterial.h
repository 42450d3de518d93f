#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/FieldRule.h"
#include "engine/physics/PhysicMaterialCombine.h"
#include "engine/reflect/JsonReader.h"
#include "engine/resources/Asset.h"

namespace engine {

/// Surface properties of a collider. Written inline in a scene or template ({"friction": 0.2})
/// or as the resource path of a "<path>.physicMaterial.json" file holding the same object.
class PhysicMaterial : public Asset {
public:
    float friction = 0.6f;    ///< 0 (ice) and up
    float bounciness = 0.0f;  ///< 0 (no bounce) .. 1 (keeps all speed)
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    template <class V>
    void Reflect(V& v) {
        v("friction", friction);
        v("bounciness", bounciness);
        v("frictionCombine", frictionCombine);
        v("bounceCombine", bounceCombine);
        FieldRule::Require(v, friction >= 0.0f, "friction", "friction must not be negative");
        FieldRule::Require(v, bounciness >= 0.0f && bounciness <= 1.0f, "bounciness",
                           "bounciness must be within 0..1");
        FieldRule::Require(
            v, static_cast<int>(frictionCombine) >= 0 && static_cast<int>(frictionCombine) <= 3,
            "frictionCombine", "unknown combine mode");
        FieldRule::Require(
            v, static_cast<int>(bounceCombine) >= 0 && static_cast<int>(bounceCombine) <= 3,
            "bounceCombine", "unknown combine mode");
    }

    static std::vector<std::string> Extensions() { return {".physicMaterial.json"}; }
    /// Reads the file strictly; throws SerializationError naming the file and field.
    static std::shared_ptr<PhysicMaterial> LoadFile(const std::filesystem::path& file);
};

/// A material field: null or "" is none (the default material), a string a resource path, an
/// object an inline material owned by the component.
template <>
struct FieldCodec<std::shared_ptr<PhysicMaterial>> {
    static void Read(const Json& j, std::shared_ptr<PhysicMaterial>& out, ReadContext& ctx,
                     const std::string& path);
    static void Write(const std::shared_ptr<PhysicMaterial>& v, Json& out);
};

}  // namespace engine
