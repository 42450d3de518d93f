/*
 * Walks the transform hierarchy to find nodes by name, path or tag, and to change or remove groups
 * of objects. The searches recurse depth first, and the scene-wide ones repeat the subtree search
 * for the active scene's roots in turn. The two clearing methods work from a snapshot of handles
 * taken before anything is destroyed.
 */
#include "core/GameObjectUtils.h"

#include "engine/object/Handle.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace arena {

using namespace engine;

namespace {

// Tests the children and not the start node, which keeps roots and the given parent out of the
// results; pushing before recursing gives pre-order.
void CollectTagged(const Transform* parent, const std::string& tag, std::vector<GameObject*>& out) {
    for (Transform* child : parent->children()) {
        if (child->gameObject()->CompareTag(tag)) out.push_back(child->gameObject());
        CollectTagged(child, tag, out);
    }
}

void SetLayerBelow(Transform* node, int layer) {
    node->gameObject()->set_layer(layer);
    for (Transform* child : node->children()) SetLayerBelow(child, layer);
}

std::vector<Handle<GameObject>> ChildrenOf(GameObject* gameObject) {
    std::vector<Handle<GameObject>> out;
    for (Transform* child : gameObject->transform()->children())
        out.emplace_back(child->gameObject());
    return out;
}

}  // namespace

Transform* GameObjectUtils::FindDescendentTransform(Transform* searchTransform,
                                                    const std::string& descendantName) {
    if (!searchTransform) return nullptr;
    if (searchTransform->gameObject()->name() == descendantName) return searchTransform;
    for (Transform* child : searchTransform->children()) {
        if (Transform* hit = FindDescendentTransform(child, descendantName)) return hit;
    }
    return nullptr;
}

Transform* GameObjectUtils::FindDescendentTransformByPath(Transform* searchTransform,
                                                          const std::string& path) {
    Transform* current = searchTransform;
    std::string rest = path;
    while (current) {
        const auto dot = rest.find('.');
        if (dot == std::string::npos) return FindDescendentTransform(current, rest);
        // The search includes the previous match itself, so for "A.A" a single node named A
        // satisfies both pieces. A match is also final: when the rest of the path fails below it,
        // a later node with the same name is not tried.
        current = FindDescendentTransform(current, rest.substr(0, dot));
        rest = rest.substr(dot + 1);
    }
    return nullptr;
}

Transform* GameObjectUtils::FindDescendentTransformByPathOnRootTransform(const std::string& path) {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (GameObject* root : scene->GetRootGameObjects()) {
        // The whole name is compared first because a root's name may contain dots, which the path
        // search would split into pieces.
        if (root->name() == path) return root->transform();
        if (Transform* hit = FindDescendentTransformByPath(root->transform(), path)) return hit;
    }
    return nullptr;
}

std::vector<GameObject*> GameObjectUtils::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return out;
    for (GameObject* root : scene->GetRootGameObjects()) CollectTagged(root->transform(), tag, out);
    return out;
}

std::vector<GameObject*> GameObjectUtils::FindGameObjectsWithTag(GameObject* parent,
                                                                 const std::string& tag) {
    std::vector<GameObject*> out;
    if (parent) CollectTagged(parent->transform(), tag, out);
    return out;
}

void GameObjectUtils::MoveToLayer(GameObject* gameObject, int layer) {
    if (gameObject) SetLayerBelow(gameObject->transform(), layer);
}

Bounds GameObjectUtils::GetBoundsFromRenderer(GameObject* gameObject) {
    Bounds result(Vector3::zero(), Vector3::zero());
    if (!gameObject) return result;
    for (Renderer* renderer : gameObject->GetComponentsInChildren<Renderer>(true)) {
        if (renderer->IsDestroyed()) continue;
        const Bounds box = renderer->bounds();
        // Two opposite corners are enough to enclose an axis-aligned box. A single renderer
        // spanning x from 2 to 4 gives a result from 0 to 4, because the box started at the
        // origin.
        result.Encapsulate(box.min());
        result.Encapsulate(box.max());
    }
    return result;
}

void GameObjectUtils::Clear(GameObject* gameObject) {
    if (!gameObject) return;
    const auto children = ChildrenOf(gameObject);
    for (auto it = children.rbegin(); it != children.rend(); ++it) Object::Destroy(it->get());
}

void GameObjectUtils::ClearImmediate(GameObject* gameObject) {
    if (!gameObject) return;
    // handles, because a child's destroy steps may destroy or reparent its siblings
    const auto children = ChildrenOf(gameObject);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A handle whose object went away with an earlier sibling gives null and is skipped, while
        // a child that was merely reparented is still destroyed.
        if (GameObject* child = it->get()) Object::DestroyImmediate(child);
    }
}

}  // namespace arena
