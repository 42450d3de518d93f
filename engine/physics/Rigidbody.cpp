/*
 * Keeps the settings of a simulated body in the component and passes them on to Bullet through the
 * PhysicsWorld. A configuration setter stores its value and marks the body dirty, so it works the
 * same with or without a body. Calls that act on the Bullet body fetch it through Live, which
 * applies pending changes first, while the plain getters read whatever is there. A null body_
 * means the component is not attached, and methods then fall back to stored fields or the
 * transform, or do nothing.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/platform/Log.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

/// The Bullet body of a component, with its pending rebuild applied; null while out of the world.
btRigidBody* Live(detail::PhysicsBody* body) {
    // The flush comes before rigid() is read, because a pending rebuild can change whether there
    // is a Bullet body and which one it is.
    if (!body) return nullptr;
    body->world->Flush(*body);
    return body->rigid();
}

}  // namespace

Rigidbody::~Rigidbody() {
    Leave();
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AttachRigidbody(*this);
}
void Rigidbody::OnDisable() {
    Leave();
}
void Rigidbody::OnDestroy() {
    Leave();
}

void Rigidbody::Leave() {
    if (body_) body_->world->DetachRigidbody(*this);
}

void Rigidbody::ConfigChanged() {
    // The false says that the shape is unchanged, so the body needs only to be reconfigured.
    if (body_) body_->world->MarkDirty(*body_, false);
}

void Rigidbody::set_mass(float value) {
    // The negated test also catches NaN, which `value <= 0` would let through. The old mass stays
    // in force.
    if (!(value > 0.0f)) {
        Log::Warning("Rigidbody of '" + name() + "': mass must be greater than 0, " +
                     std::to_string(value) + " was refused");
        return;
    }
    mass_ = value;
    ConfigChanged();
}

void Rigidbody::set_drag(float value) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negatives: -0.5 gives 0.
    drag_ = std::max(0.0f, value);
    ConfigChanged();
}

void Rigidbody::set_angularDrag(float value) {
    angularDrag_ = std::max(0.0f, value);
    ConfigChanged();
}

void Rigidbody::set_useGravity(bool value) {
    useGravity_ = value;
    ConfigChanged();
}

void Rigidbody::set_isKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    ConfigChanged();
}

void Rigidbody::set_detectCollisions(bool value) {
    if (detectCollisions_ == value) return;
    detectCollisions_ = value;
    ConfigChanged();
}

void Rigidbody::set_constraints(RigidbodyConstraints value) {
    constraints_ = value & RigidbodyConstraints::FreezeAll;
    ConfigChanged();
}

void Rigidbody::set_freezeRotation(bool value) {
    // Only the rotation bits change; the other constraints stay as they are.
    set_constraints(value ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                          : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode value) {
    collisionDetectionMode_ = value;
    ConfigChanged();
}

Vector3 Rigidbody::velocity() const {
    if (body_ && body_->rigid()) return FromBt(body_->rigid()->getLinearVelocity());
    return velocity_;
}

void Rigidbody::set_velocity(Vector3 value) {
    // Stored before Live runs, so a flush that puts the body into the simulation finds the new
    // value. For a kinematic body, storing is all that happens.
    velocity_ = value;
    btRigidBody* rb = Live(body_);
    if (!rb || isKinematic_) return;
    rb->setLinearVelocity(ToBt(value));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (body_ && body_->rigid()) return FromBt(body_->rigid()->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::set_angularVelocity(Vector3 value) {
    angularVelocity_ = value;
    btRigidBody* rb = Live(body_);
    if (!rb || isKinematic_) return;
    rb->setAngularVelocity(ToBt(value));
    rb->activate(true);
}

Vector3 Rigidbody::position() const {
    // The Bullet frame may be centred on a collider, so the pose is converted back to the object's
    // origin.
    if (!body_ || !body_->object) return transform()->position();
    Vector3 p;
    Quaternion q;
    detail::ObjectPose(*body_, p, q);
    return p;
}

Quaternion Rigidbody::rotation() const {
    if (!body_ || !body_->object) return transform()->rotation();
    Vector3 p;
    Quaternion q;
    detail::ObjectPose(*body_, p, q);
    return q;
}

namespace {

void TeleportBody(detail::PhysicsBody& b, btRigidBody* rb, Vector3 position, Quaternion rotation) {
    btTransform tr = detail::BodyTransform(b, position, rotation.normalized());
    rb->setCenterOfMassTransform(tr);
    // Bullet interpolates from this second transform, so leaving it at the old pose could show the
    // body between the two places.
    rb->setInterpolationWorldTransform(tr);
    if (b.dynamic) rb->activate(true);
    b.writeBack = true;
    b.world->MarkBroadphaseStale();
}

}  // namespace

void Rigidbody::set_position(Vector3 value) {
    btRigidBody* rb = Live(body_);
    if (!rb) {
        transform()->set_position(value);
        return;
    }
    TeleportBody(*body_, rb, value, rotation());
}

void Rigidbody::set_rotation(Quaternion value) {
    btRigidBody* rb = Live(body_);
    if (!rb) {
        transform()->set_rotation(value);
        return;
    }
    TeleportBody(*body_, rb, position(), value);
}

void Rigidbody::MovePosition(Vector3 target) {
    if (!body_) return;
    // Only records the target for the next step, overwriting an earlier one; without a body the
    // call is dropped.
    body_->hasMovePosition = true;
    body_->movePosition = target;
}

void Rigidbody::MoveRotation(Quaternion target) {
    if (!body_) return;
    body_->hasMoveRotation = true;
    body_->moveRotation = target;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* rb = Live(body_);
    if (!rb || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: with mass 2, an acceleration of 10
            // becomes a force of 20.
            rb->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Adds the change whatever the mass. setLinearVelocity does not apply the linear
            // factor as the applyCentral calls do, so frozen axes are masked here.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* rb = Live(body_);
    if (!rb || isKinematic_) return;
    // Velocities are cleared first, so the body does not resume its old motion when woken.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody* rb = Live(body_);
    if (!rb || isKinematic_) return;
    rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->rigid() && body_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
