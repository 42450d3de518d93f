#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
namespace detail {
class BodyMembership;
struct PhysicsBody;
struct QueryScratch;
}  // namespace detail

/// Base of the collider components. An enabled collider on an active object takes part in the
/// simulation: as part of the Rigidbody of the nearest object at or above its own that has one,
/// or as a static collider of its own object when no object above has a Rigidbody.
///
/// A collider below its Rigidbody's object is a child of that body's compound shape: it keeps its
/// offset and rotation relative to the body's object (its own scale applies to its shape); it
/// moves with the body and is pushed by nothing on its own. Adding, enabling, disabling or
/// removing it changes the body's shape at once; reparenting its object (or an object between,
/// into or out of the body) is taken up before the next step or query, and a new local pose or
/// scale of its object (or of an object between) before the next step. Contacts and
/// queries on it report the body's object, transform and Rigidbody, and this collider as the one
/// hit; the body's object receives the contact callbacks, and its layer decides what the whole
/// compound meets. As on one object, a trigger collider in a body that also has solid colliders is
/// not simulated (a warning says so).
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger takes part in queries (see QueryTriggerInteraction) but in no contacts.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool value);
    /// Offset of the shape from the object's origin, in the object's axes (scaled with it).
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    /// Null means the default material (friction 0.6, no bounce).
    const std::shared_ptr<PhysicMaterial>& material() const { return material_; }
    void set_material(std::shared_ptr<PhysicMaterial> value);

    /// World axis-aligned box around the shape as its transform places it now.
    Bounds bounds() const;
    /// The Rigidbody whose body this collider is part of (its own object's or the nearest one
    /// above), or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The shape in the object's frame with `lossyScale` applied.
    virtual ColliderGeometry Geometry(Vector3 lossyScale) const = 0;

    template <class V>
    void Reflect(V& v) {
        v("isTrigger", isTrigger_);
        v("center", center_);
        v("material", material_);
        if constexpr (V::IsReader) ShapeChanged();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Subclasses call this after a change of a shape field, so the body is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class detail::BodyMembership;
    friend struct detail::QueryScratch;
    void Leave();

    detail::PhysicsBody* body_ = nullptr;
    uint64_t queryStamp_ = 0;  // the last query that reported this collider
    bool isTrigger_ = false;
    Vector3 center_;
    std::shared_ptr<PhysicMaterial> material_;
};

}  // namespace engine
