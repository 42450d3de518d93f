#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

/// Project-wide physics settings from "ProjectSettings/Physics.json":
/// {"notes": [strings], "gravity": [x, y, z], "queriesHitTriggers": bool,
///  "ignoredLayerPairs": [[a, b], [c, "*"], ...]} — layer pairs collide unless listed; "*" is
/// every layer. Every member is optional; unknown members are errors.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    LayerCollisionMatrix layerCollisionMatrix;

    /// Reads the project file; an absent file gives the defaults. Throws SerializationError
    /// naming the file and member for a faulty one.
    static PhysicsSettings Load();
    static PhysicsSettings FromJson(const Json& j, const std::string& file);
};

}  // namespace engine
