#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/FieldRule.h"
#include "engine/physics2d/ColliderShape2D.h"

namespace engine {

class Rigidbody2D;
namespace detail {
struct Body2D;
}

/// Base of the 2D collider components. An enabled collider on an active object takes part in
/// the 2D simulation as part of its own object's body: the Rigidbody2D on the same object, or a
/// static body when the object has none. The body lies in the world's x-y plane at the object's
/// x and y and turns with the object's rotation about z; the shape takes the object's x and y
/// scale when it joins (a later scale change is taken up before the next step).
///
/// A trigger touches nothing: other colliders pass through it, and each collider that starts
/// overlapping it tells both objects' behaviours (OnTriggerEnter2D). Solid colliders tell
/// OnCollisionEnter2D once per pair of bodies that starts touching.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    /// Applies at once.
    void set_isTrigger(bool value);
    /// Offset of the shape from the object's origin, in the object's axes (scaled with it).
    Vector2 offset() const { return offset_; }
    void set_offset(Vector2 value);
    /// The Rigidbody2D whose body this collider is part of, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// The shape with the object's x and y scale applied.
    virtual ColliderShape2D Shape(Vector2 scale) const = 0;

    template <class V>
    void Reflect(V& v) {
        v("isTrigger", isTrigger_);
        v("offset", offset_);
        if constexpr (V::IsReader) ShapeChanged();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Subclasses call this after a change of a shape field, so the fixture is rebuilt.
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;
    void Leave();

    detail::Body2D* body_ = nullptr;
    void* fixture_ = nullptr;  // the simulation's fixture of this collider while it takes part
    bool isTrigger_ = false;
    Vector2 offset_;
};

}  // namespace engine
