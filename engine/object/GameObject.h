#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace engine {

class Scene;
class Transform;
struct ObjectSource;

/// A named node of a scene: a Transform plus an ordered list of components.
/// Create with GameObject::Create; the world owns it until it is destroyed.
class GameObject final : public Object {
public:
    /// A new active object at the root of the active scene, or under `parent` (local pose identity).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void set_name(const std::string& value) override { name_ = value; }
    const std::string& tag() const { return tag_; }
    void set_tag(const std::string& value) { tag_ = value; }
    bool CompareTag(const std::string& value) const { return tag_ == value; }
    int layer() const { return layer_; }
    void set_layer(int value);

    Transform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs the pending creation steps and enable steps below; deactivation runs the
    /// disable steps and stops the routines of the behaviours below.
    void SetActive(bool value);

    /// Adds a component: its creation step and (when active and enabled) its enable step run now.
    /// The siblings T requires (RequireComponents) that the object lacks are added first; when
    /// one cannot be added this throws MissingComponentError and adds nothing of T.
    /// Null when the component destroyed itself at once during those steps.
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        const RequirementList* required = RequirementsOf<T>();
        if (required) AddRequired(*required, ShortTypeName(typeid(T)));
        T* c = new T();
        Component::RecordOf(*c).requirements = required;
        std::shared_ptr<LifeToken> token = c->lifeToken();
        Attach(c, true);
        return token->alive ? c : nullptr;
    }
    /// Adds a component without running any step; used by scene loading, which sets fields first
    /// and then calls AwakeTree. `requirements` are the component type's (RequirementsOf).
    void AddComponentDeferred(Component* component, const RequirementList* requirements = nullptr) {
        Component::RecordOf(*component).requirements = requirements;
        Attach(component, false);
    }
    /// Adds, without running any step, every required sibling the components lack, each just
    /// before the first component that needs it (scene loading). Throws MissingComponentError
    /// naming the object, the component and the type when a missing one cannot be added.
    void AddRequiredDeferred();
    /// True when a live component other than `except` passes `isA`.
    bool HasComponentWhere(bool (*isA)(const Component&), const Component* except = nullptr) const;

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first pre-order from this object.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The file node this object was built from when it is the root of a scene file's object or
    /// of a template copy; null for objects made in code. Used to copy it (engine/scene/ObjectCopy.h).
    const std::shared_ptr<const ObjectSource>& source() const { return source_; }
    void set_source(std::shared_ptr<const ObjectSource> value) { source_ = std::move(value); }

    /// Runs the creation and enable steps of every component below this object (scene loading).
    void AwakeTree();
    /// Recomputes activeInHierarchy below this object and runs enable or disable steps.
    void RefreshActivation();

private:
    friend class World;
    friend class Transform;
    friend class Object;
    explicit GameObject(const std::string& name);
    void Attach(Component* component, bool runSteps);
    void AddRequired(const RequirementList& required, const std::string& ownerType);
    void RunActivationSteps(bool nowActive);
    /// Sets activeInHierarchy below this object, listing (pre-order) the objects that changed.
    void UpdateActiveInHierarchy(std::vector<Handle<GameObject>>& changed);
    /// Handles to the direct children, for walks during which user code may change the tree.
    std::vector<Handle<GameObject>> ChildSnapshot() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const ObjectSource> source_;
};

}  // namespace engine

#include "engine/object/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
