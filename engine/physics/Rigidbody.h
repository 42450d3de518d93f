#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/FieldRule.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

namespace detail {
class BodyMembership;
struct PhysicsBody;
}

/// Makes its object a simulated body. Its shape is made of the enabled colliders on the same
/// object and on the objects below it that have no Rigidbody of their own nearer (one compound
/// shape, each child collider at its pose relative to this object; see Collider); an object below
/// with its own Rigidbody is a separate body with its own colliders. The body's frame, and its
/// centre of mass, is this object's origin whenever the shape is a compound (a single collider on
/// this object centres the frame on that collider). Adding or removing the Rigidbody takes the
/// colliders below in or hands them to the next Rigidbody up (or makes them static). Dynamic
/// bodies move by gravity, forces and contacts and write their world pose to the transform
/// after each step; kinematic ones follow MovePosition/MoveRotation or their transform. Moving
/// the transform by hand teleports the body on the next step. All calls are main-thread only.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    const char* TypeName() const override { return "Rigidbody"; }

    /// Greater than 0; other values are refused with a warning.
    float mass() const { return mass_; }
    void set_mass(float value);
    /// Linear damping per second (0: none); negative values count as 0.
    float drag() const { return drag_; }
    void set_drag(float value);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool value);
    /// Switchable at any time, also inside contact callbacks; applies from the next step.
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool value);
    /// False: the body takes part in no contact and no query (it still moves). A kinematic body
    /// that detects no collisions is kept out of the simulation altogether (a part carried on a
    /// stack): it follows its transform and MovePosition, which also gives its velocity.
    bool detectCollisions() const { return detectCollisions_; }
    void set_detectCollisions(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints value);
    /// True when rotation about every axis is frozen.
    bool freezeRotation() const {
        return HasAll(constraints_, RigidbodyConstraints::FreezeRotation);
    }
    void set_freezeRotation(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void set_collisionDetectionMode(CollisionDetectionMode value);

    /// World velocity in units per second.
    Vector3 velocity() const;
    void set_velocity(Vector3 value);
    /// World angular velocity in radians per second.
    Vector3 angularVelocity() const;
    void set_angularVelocity(Vector3 value);

    /// The body's world pose (its object's origin and rotation as the simulation has it).
    Vector3 position() const;
    /// Teleports the body now; its transform follows after the next step.
    void set_position(Vector3 value);
    Quaternion rotation() const;
    void set_rotation(Quaternion value);
    /// Moves the body to `target` during the next step. A dynamic body is driven there and is
    /// stopped by what it meets on the way (it never passes through walls); a kinematic body
    /// goes there and pushes dynamic ones aside. The last call before a step wins.
    void MovePosition(Vector3 target);
    /// Turns the body to `target` at the next step.
    void MoveRotation(Quaternion target);
    /// Applies a force at the centre of mass; ignored for kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    /// Lets the body rest until something touches it or a call moves it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    template <class V>
    void Reflect(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("isKinematic", isKinematic_);
        v("detectCollisions", detectCollisions_);
        v("constraints", constraints_);
        bool freeze = freezeRotation();
        v("freezeRotation", freeze);
        v("collisionDetectionMode", collisionDetectionMode_);
        if constexpr (V::IsReader) {
            constraints_ = freeze ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                                  : (constraints_ & ~RigidbodyConstraints::FreezeRotation);
            FieldRule::Require(v, mass_ > 0.0f, "mass", "mass must be greater than 0");
            FieldRule::Require(v, drag_ >= 0.0f, "drag", "drag must not be negative");
            FieldRule::Require(v, angularDrag_ >= 0.0f, "angularDrag",
                               "angularDrag must not be negative");
            FieldRule::Require(v,
                               (static_cast<int>(constraints_) &
                                ~static_cast<int>(RigidbodyConstraints::FreezeAll)) == 0,
                               "constraints", "unknown constraint bits");
            FieldRule::Require(v,
                               static_cast<int>(collisionDetectionMode_) >= 0 &&
                                   static_cast<int>(collisionDetectionMode_) <= 3,
                               "collisionDetectionMode", "unknown collision detection mode");
            ConfigChanged();
        }
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class detail::BodyMembership;
    void ConfigChanged();
    void Leave();

    detail::PhysicsBody* body_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    // kept while the body is out of the simulation, and handed to it when it joins
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace engine
