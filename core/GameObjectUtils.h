#pragma once

#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace arena {

/// Searches and bulk changes over the scene hierarchy. Searches answer null (or an empty list)
/// instead of failing; a null start finds nothing and a null object is left alone.
class GameObjectUtils {
public:
    GameObjectUtils() = delete;

    /// First node named `descendantName` (exact comparison) in a depth-first pre-order walk that
    /// starts at `searchTransform` itself; null when there is none.
    static engine::Transform* FindDescendentTransform(engine::Transform* searchTransform,
                                              const std::string& descendantName);
    /// Follows a dot-separated path of names, each found by FindDescendentTransform from (and
    /// including) the previous match: "Menu.Panel.Count" finds "Menu" anywhere in the subtree,
    /// then "Panel" anywhere below it, then "Count". Null when a piece is not found.
    static engine::Transform* FindDescendentTransformByPath(engine::Transform* searchTransform,
                                                    const std::string& path);
    /// The path search from each root of the active scene in order (a root whose name is the whole
    /// path is itself the hit); the first hit wins.
    static engine::Transform* FindDescendentTransformByPathOnRootTransform(const std::string& path);

    /// Every object below the active scene's roots carrying `tag`, in pre-order, roots in scene
    /// order; the roots themselves are not tested.
    static std::vector<engine::GameObject*> FindGameObjectsWithTag(const std::string& tag);
    /// Every object below `parent` (not `parent` itself) carrying `tag`, in pre-order.
    static std::vector<engine::GameObject*> FindGameObjectsWithTag(engine::GameObject* parent,
                                                           const std::string& tag);

    /// Sets the layer of the object and of every object below it.
    static void MoveToLayer(engine::GameObject* gameObject, int layer);

    /// A box that starts as a zero-size box at the world origin and grows to enclose the world
    /// box of every renderer on the object and below it (inactive objects and disabled renderers
    /// included). The origin therefore always lies inside the result.
    static engine::Bounds GetBoundsFromRenderer(engine::GameObject* gameObject);

    /// Schedules every direct child for destruction at the end of the frame, last child first.
    static void Clear(engine::GameObject* gameObject);
    /// Destroys every direct child at once, last child first.
    static void ClearImmediate(engine::GameObject* gameObject);
};

}  // namespace arena
