/*
 * Keeps a body's settings in fields and passes them on while the object is in the simulation.
 * Enabling attaches the component to the world; disabling, destroying or destructing detaches it.
 * In between body_ decides: when it is null setters only store, otherwise velocities go straight
 * to the Box2D body and the other settings through the world's Configure.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/detail/Body2D.h"
#include "engine/platform/Log.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    Leave();
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld2D::Get().AttachRigidbody(*this);
}
void Rigidbody2D::OnDisable() {
    Leave();
}
void Rigidbody2D::OnDestroy() {
    Leave();
}

void Rigidbody2D::Leave() {
    // Disabling, destroying and the destructor can all come here for one object, so a null body_
    // has to mean that it is already detached.
    if (body_) body_->world->DetachRigidbody(*this);
}

void Rigidbody2D::ConfigChanged() {
    if (body_) body_->world->Configure(*body_);
}

void Rigidbody2D::set_bodyType(RigidbodyType2D value) {
    if (bodyType_ == value) return;
    bodyType_ = value;
    ConfigChanged();
}

void Rigidbody2D::set_mass(float value) {
    // The negated test also refuses NaN, which a plain value <= 0 would let through; the old mass
    // stays.
    if (!(value > 0.0f)) {
        Log::Warning("Rigidbody2D.mass of '" + (gameObject() ? gameObject()->name() : std::string()) +
                     "' must be greater than 0; " + std::to_string(value) + " is ignored");
        return;
    }
    mass_ = value;
    ConfigChanged();
}

void Rigidbody2D::set_gravityScale(float value) {
    gravityScale_ = value;
    ConfigChanged();
}

void Rigidbody2D::set_drag(float value) {
    drag_ = value > 0.0f ? value : 0.0f;
    ConfigChanged();
}

void Rigidbody2D::set_angularDrag(float value) {
    angularDrag_ = value > 0.0f ? value : 0.0f;
    ConfigChanged();
}

void Rigidbody2D::set_freezeRotation(bool value) {
    freezeRotation_ = value;
    ConfigChanged();
}

Vector2 Rigidbody2D::velocity() const {
    // The step changes the live velocity, so velocity_ may be out of date while there is a body.
    return body_ ? detail::FromB2(body_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::set_velocity(Vector2 value) {
    velocity_ = value;
    if (body_) body_->body->SetLinearVelocity(detail::ToB2(value));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->body->GetAngularVelocity() : angularVelocity_;
}

void Rigidbody2D::set_angularVelocity(float value) {
    angularVelocity_ = value;
    if (body_) body_->body->SetAngularVelocity(value);
}

Vector2 Rigidbody2D::centerOfMass() const {
    if (body_) return detail::FromB2(body_->body->GetLocalCenter());
    return center_;
}

void Rigidbody2D::set_centerOfMass(Vector2 value) {
    // The flag tells a centre set to (0, 0) from the reset state, which stores the same center_.
    customCenter_ = true;
    center_ = value;
    ConfigChanged();
}

void Rigidbody2D::ResetCenterOfMass() {
    customCenter_ = false;
    center_ = Vector2::zero();
    ConfigChanged();
}

void Rigidbody2D::AddForce(Vector2 force) {
    // Unlike a velocity, a force given outside the simulation is dropped, not kept for later. The
    // true wakes a sleeping body.
    if (body_) body_->body->ApplyForceToCenter(detail::ToB2(force), true);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->body->IsAwake();
}

}  // namespace engine
