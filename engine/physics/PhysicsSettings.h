#pragma once

#include <filesystem>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

/// Project-wide physics settings from "ProjectSettings/Physics.json":
/// {"notes": [strings], "gravity": [x, y, z], "queriesHitTriggers": bool,
///  "ignoredLayerPairs": [[a, b], [c, "*"], ...]} — layer pairs collide unless listed; a layer is
/// its number (0..31) or its name in ProjectSettings/TagsAndLayers.json, "*" is every layer.
/// Every member is optional. Anything else is an error naming the file and the member: text that
/// is not JSON, a member of the wrong type, an unknown member, a pair that is not two layers, a
/// layer number outside 0..31 or a name no layer has.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    LayerCollisionMatrix layerCollisionMatrix;

    /// Reads the project file; an absent file gives the defaults. Throws SerializationError
    /// naming the file and member for a faulty one.
    static PhysicsSettings Load();
    /// Reads and checks one settings file. Throws SerializationError ("<file>: field '<member>':
    /// <problem>", or "<file>: cannot be opened" / "<file>: not valid JSON: ...") for a file that
    /// is missing, unreadable or faulty. Layer names are those of the current asset folder.
    static PhysicsSettings LoadFile(const std::filesystem::path& file);
    static PhysicsSettings FromJson(const Json& j, const std::string& file);
};

}  // namespace engine
