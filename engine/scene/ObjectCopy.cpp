/*
 * Copies a scene object by building the file node it came from again through SceneLoader::Build,
 * creation steps included; an object without a stored node is refused with std::logic_error.
 */
#include "engine/scene/ObjectCopy.h"

#include <stdexcept>

#include "engine/object/GameObject.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    const auto& source = original.source();
    if (!source)
        throw std::logic_error("Instantiate: \"" + original.name() + "\" was not loaded from a file, so it cannot be copied");
    std::vector<GameObject*> roots = SceneLoader::Build(Json::array({*source->node}), source->file, parent, true);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
