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
struct PhysicsBody;
struct QueryScratch;
}  // namespace detail

/// Base of the collider components. An enabled collider on an active object takes part in the
/// simulation: as part of the Rigidbody on the same object, or as a static collider when the
/// object has none. Disabling, deactivating or destroying it removes it at once.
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
    /// The Rigidbody of this object, or null for a static collider.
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
    friend struct detail::QueryScratch;
    void Leave();

    detail::PhysicsBody* body_ = nullptr;
    uint64_t queryStamp_ = 0;  // the last query that reported this collider
    bool isTrigger_ = false;
    Vector3 center_;
    std::shared_ptr<PhysicMaterial> material_;
};

}  // namespace engine
