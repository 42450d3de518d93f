#pragma once

#include <filesystem>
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
/// "children": [nodes]}. A tag must be one of the project's tags (TagsAndLayers.h).
///
/// A template instance: {"template": path, plus any of
///   name, tag, layer, active, position, rotation, scale   set on the instance root;
///   "components": [{"type": T, fields...}]   override fields of the root's own components,
///       each entry taking the next component of that type (or one derived from it);
///   "overrides": [entry]   edit objects inside the template, by their path below its root
///       ("Body/Head"; "" is the root; the path may go on into templates the template uses):
///       {"path": P, "type": T, "enabled"?, fields...} overrides fields of P's component T (a
///       second entry for the same P and T takes the second such component), and
///       {"path": P, tag?, layer?, active?, position?, rotation?, scale?, "addComponents"?,
///       "children"?} changes P itself or adds to it (objects inside keep their names);
///   "addComponents": [{"type": T, fields...}]   new components on the instance root;
///   "children": [nodes]   new children of the instance root}.
/// An instance without a "name" keeps the template root's name, in paths as well. A template
/// file's root may itself be an instance of another template (a variant).
/// Overrides run before the additions, so their paths name what the template holds.
///
/// Object references in fields are paths from the file's top ("Canvas/Joystick"); they reach
/// into template instances too ("Canvas/Joystick/Knob" where Joystick is an instance). Fields
/// written in a file, overrides included, resolve their references in that file; a template's
/// own references resolve inside the template. An unknown path, in an override or a
/// reference, is a load error naming the file and the field.
class SceneLoader {
public:
    /// Creates the objects of `nodes` under `parent` (scene roots when null), reads their fields
    /// and resolves references. With `awake`, their creation and enable steps run afterwards.
    /// On any error nothing stays behind and SerializationError names file, object and field.
    /// A root that its own creation steps destroyed comes back as null.
    static std::vector<GameObject*> Build(const Json& nodes, const std::string& file, Transform* parent, bool awake,
                                          std::optional<std::pair<Vector3, Quaternion>> rootPose = std::nullopt);
    /// The object list of a scene file ({"objects": [nodes]}); throws SerializationError naming
    /// the file when it cannot be read, is not JSON or has another shape.
    static Json ReadSceneFile(const std::filesystem::path& file);
};

}  // namespace engine
