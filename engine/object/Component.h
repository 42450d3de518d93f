#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/RequireComponents.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;

/// Something attached to a GameObject. Lifecycle steps are virtual and run on the main thread:
/// Awake when created (or on the first activation of an inactive object), OnEnable/OnDisable as
/// the component becomes active and enabled or stops being so, OnDestroy once before deletion.
class Component : public Object {
public:
    ~Component() override;

    /// Components come from ComponentPool, packed by size in creation order, so the frame walk
    /// over behaviours reads memory in order (see there). Over-aligned types use the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);  // the unsized form: Clang leaves sized deallocation off
    }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void set_name(const std::string& value) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Behaviours answer their enabled flag; other components are always enabled.
    virtual bool IsEnabledFlag() const { return true; }
    /// Type name used by scene files and error messages.
    virtual const char* TypeName() const { return "Component"; }
    /// The siblings this component's type declared it needs (see RequireComponents), or null.
    const RequirementList* requirements() const { return RecordOf(*this).requirements; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    friend class PlayerLoop;
    friend class BehaviourSteps;
    GameObject* gameObject_ = nullptr;
    /// Every change of enabledState_ goes through here, so the loop's step lists follow it.
    void SetEnabledState(bool value);
    bool awoken_ = false;
    bool enabledState_ = false;  // whether OnEnable ran without a matching OnDisable
    bool destroying_ = false;
    bool isBehaviour_ = false;
};

}  // namespace engine
