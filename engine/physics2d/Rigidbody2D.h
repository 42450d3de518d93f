#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/physics/FieldRule.h"
#include "engine/physics2d/RigidbodyType2D.h"

namespace engine {

namespace detail {
struct Body2D;
}

/// Makes its object a body of the 2D simulation (see PhysicsWorld2D) whose shape is the enabled
/// 2D colliders on the same object. Dynamic bodies write their x, y and rotation about z to the
/// transform after each step (z and the other rotations stay); moving the transform by hand
/// teleports the body on the next step. Values set while the body is out of the simulation are
/// kept and handed to it when it joins. Main-thread only.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;
    const char* TypeName() const override { return "Rigidbody2D"; }

    RigidbodyType2D bodyType() const { return bodyType_; }
    /// Switchable at any time, also inside contact callbacks.
    void set_bodyType(RigidbodyType2D value);
    /// Greater than 0; other values are refused with a warning. Only dynamic bodies have mass.
    float mass() const { return mass_; }
    void set_mass(float value);
    /// Multiplies the world's gravity for this body.
    float gravityScale() const { return gravityScale_; }
    void set_gravityScale(float value);
    /// Linear and angular damping per second; negative values count as 0.
    float drag() const { return drag_; }
    void set_drag(float value);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float value);
    bool freezeRotation() const { return freezeRotation_; }
    void set_freezeRotation(bool value);

    /// World velocity in units per second.
    Vector2 velocity() const;
    void set_velocity(Vector2 value);
    /// Length of the velocity.
    float speed() const { return velocity().magnitude(); }
    /// Radians per second about z, counter-clockwise positive.
    float angularVelocity() const;
    void set_angularVelocity(float value);
    /// The body's centre of mass in its object's frame: the shapes' centroid until one is set,
    /// then the set point (kept when the colliders change).
    Vector2 centerOfMass() const;
    void set_centerOfMass(Vector2 value);
    /// Back to the shapes' centroid.
    void ResetCenterOfMass();
    /// Adds a force (units: mass × units / s²) at the centre of mass for the next step.
    void AddForce(Vector2 force);
    bool IsAwake() const;

    template <class V>
    void Reflect(V& v) {
        v("bodyType", bodyType_);
        v("mass", mass_);
        v("gravityScale", gravityScale_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("freezeRotation", freezeRotation_);
        if constexpr (V::IsReader) {
            FieldRule::Require(v, mass_ > 0.0f, "mass", "mass must be greater than 0");
            FieldRule::Require(v, drag_ >= 0.0f, "drag", "drag must not be negative");
            FieldRule::Require(v, angularDrag_ >= 0.0f, "angularDrag",
                               "angularDrag must not be negative");
            FieldRule::Require(v,
                               static_cast<int>(bodyType_) >= 0 && static_cast<int>(bodyType_) <= 2,
                               "bodyType", "unknown body type");
            ConfigChanged();
        }
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    void ConfigChanged();
    void Leave();

    detail::Body2D* body_ = nullptr;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool customCenter_ = false;
    Vector2 center_;
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
};

}  // namespace engine
