#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class GameObject;
class Transform;

/// Builds object trees from scene and template files.
///
/// A node: {"name", "tag", "layer" (number or project layer name), "active", "position",
/// "rotation" (Euler degrees), "scale", "components": [{"type": T, "enabled"?, fields...}],
/// "children": [nodes]}; or a template instance {"template": path, plus any of name, tag,
/// layer, active, position, rotation, scale, and "components" whose entries override fields of
/// the instance root's component of that type}. Object references in fields are paths from the
/// file's top ("Canvas/Joystick").
class SceneLoader {
public:
    /// Creates the objects of `nodes` under `parent` (scene roots when null), reads their fields
    /// and resolves references. With `awake`, their creation and enable steps run afterwards.
    /// On any error nothing stays behind and SerializationError names file, object and field.
    /// A root that its own creation steps destroyed comes back as null.
    static std::vector<GameObject*> Build(const Json& nodes, const std::string& file, Transform* parent, bool awake,
                                          std::optional<std::pair<Vector3, Quaternion>> rootPose = std::nullopt);
};

}  // namespace engine
