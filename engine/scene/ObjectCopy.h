#pragma once

namespace engine {

class GameObject;
class Transform;

/// A new copy of a scene object under `parent` (a scene root when null), built again from the
/// file node it was loaded from (any object of a file, not only a root): its name, tag, layer, activation, pose, components with their
/// file values and children, as the file describes them. Changes made at run time are not
/// copied, and object references in the node must stay inside it. Its creation and enable steps
/// have run when this returns (none while the node is inactive). Throws std::logic_error for an
/// object that did not come from a file and SerializationError for a node that no longer loads.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
