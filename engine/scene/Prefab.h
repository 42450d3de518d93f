#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/resources/Asset.h"

namespace engine {

class GameObject;
class Transform;

/// An object template ("<path>.prefab.json": {"root": node}). The root may itself be an instance
/// of another template, with overrides and additions (a variant), and any node may use other
/// templates (the node forms are in SceneLoader.h). Loading builds the whole tree once without
/// running any step, so a template with an unknown component, field, layer, tag, override path,
/// object reference or value is rejected at load, naming its file.
class Prefab : public Asset {
public:
    Json root;

    static std::vector<std::string> Extensions() { return {".prefab.json"}; }
    static std::shared_ptr<Prefab> LoadFile(const std::filesystem::path& file);
};

/// A new copy of the template under `parent` (a scene root when null); its creation and enable
/// steps have run when this returns (null if they destroyed the copy). Throws SerializationError
/// for a faulty template.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// The same, placed at a world position and rotation before its creation steps run.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace engine
