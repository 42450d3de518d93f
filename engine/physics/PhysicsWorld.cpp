#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/object/World.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyMembership.h"
#include "engine/physics/detail/BodyShape.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/MaterialCombine.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/PoseSync.h"
#include "engine/physics/detail/QueryScratch.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

using detail::PhysicsBody;

namespace {

/// Bullet keeps (1 - d)^dt of a body's velocity per step; a drag k keeps 1 / (1 + k dt).
float BulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    float keep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

/// Drag as Bullet damping for one step of `dt`, and the factor the move drive divides out.
void ApplyDamping(detail::PhysicsBody& b, btRigidBody& rb, const Rigidbody& r, float dt) {
    float linear = BulletDamping(r.drag(), dt);
    rb.setDamping(linear, BulletDamping(r.angularDrag(), dt));
    b.linearDampingFactor = dt > 0.0f ? std::pow(1.0f - linear, dt) : 1.0f;
    if (b.linearDampingFactor <= 1e-6f) b.linearDampingFactor = 1.0f;
}

/// Bullet's world with one sweep per driven body and step instead of two. A body driven by
/// MovePosition sweeps its motion before the solver (a predictive contact, so the solver stops it
/// at whatever lies ahead); the solved motion is then no longer than the swept one unless a
/// contact pushed it, which the discrete contacts of the next step take up, so the clamping sweep
/// Bullet runs again while integrating is left out for it. Bodies that only move by their own
/// velocity (fired, falling) keep both sweeps.
class DriveWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar timeStep) override {
        held_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            const PhysicsBody* b = PhysicsBody::Of(rb);
            if (!b || !b->driving || rb->getCcdMotionThreshold() == btScalar(0)) continue;
            held_.push_back({rb, rb->getCcdMotionThreshold()});
            rb->setCcdMotionThreshold(0);
        }
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        for (const auto& [rb, threshold] : held_) rb->setCcdMotionThreshold(threshold);
    }

private:
    std::vector<std::pair<btRigidBody*, btScalar>> held_;
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DriveWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                          config_.get());
    // statics are refreshed when they move, so the step only recomputes boxes of moving bodies
    world_->setForceUpdateAllAabbs(false);
    emptyShape_ = std::make_unique<btEmptyShape>();
    membership_ = std::make_unique<detail::BodyMembership>(*this);
    contacts_ = std::make_unique<detail::ContactTracker>();
    queries_ = std::make_unique<detail::QueryScratch>();
    queries_->probe.setCollisionShape(&queries_->sphere);
    detail::InstallMaterialCombine();
    try {
        PhysicsSettings settings = PhysicsSettings::Load();
        gravity_ = settings.gravity;
        queriesHitTriggers_ = settings.queriesHitTriggers;
        matrix_ = settings.layerCollisionMatrix;
    } catch (const SerializationError& e) {
        Log::Error(std::string("The physics settings were not applied: ") + e.what());
    }
    world_->setGravity(detail::ToBt(gravity_));
    configuredStep_ = Time::fixedDeltaTime();
    World::Current().AddHook(LoopPhase::PhysicsStep, 0, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    membership_->DetachAll();
    detail::RestoreMaterialCombine();
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return World::Current().Service<PhysicsWorld>();
}

void PhysicsWorld::set_gravity(Vector3 value) {
    gravity_ = value;
    world_->setGravity(detail::ToBt(value));
    // Bullet only tells awake bodies; sleeping ones must not wake up with the old gravity
    for (const auto& b : membership_->bodies())
        if (btRigidBody* rb = b->rigid(); rb && b->rigidbody && b->rigidbody->useGravity())
            rb->setGravity(detail::ToBt(value));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    matrix_.Set(layerA, layerB, !ignore);
    ++matrixVersion_;
}

// ---- membership: see detail/BodyMembership ----

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(membership_->bodies().size());
}
void PhysicsWorld::AttachRigidbody(Rigidbody& rigidbody) {
    membership_->AttachRigidbody(rigidbody);
}
void PhysicsWorld::DetachRigidbody(Rigidbody& rigidbody) {
    membership_->DetachRigidbody(rigidbody);
}
void PhysicsWorld::AttachCollider(Collider& collider) {
    membership_->AttachCollider(collider);
}
void PhysicsWorld::DetachCollider(Collider& collider) {
    membership_->DetachCollider(collider);
}
void PhysicsWorld::MarkDirty(PhysicsBody& body, bool shapeChanged) {
    membership_->MarkDirty(body, shapeChanged);
}
void PhysicsWorld::Flush(PhysicsBody& body) {
    membership_->Flush(body);
}

void PhysicsWorld::PrepareQuery() {
    membership_->Refresh();
    membership_->FlushAll();
    if (broadphaseStale_) {
        world_->updateAabbs();
        broadphaseStale_ = false;
    }
}

// ---- building bodies ----

void PhysicsWorld::Rebuild(PhysicsBody& b) {
    b.dirty = false;
    bool wantRigid = b.rigidbody != nullptr;
    bool fresh = !b.object || b.isRigid != wantRigid;
    Vector3 position;
    Quaternion rotation;
    if (b.object) {
        detail::ObjectPose(b, position, rotation);
    } else {
        position = b.transform->position();
        rotation = b.transform->rotation();
        b.lastPosition = position;
        b.lastRotation = rotation;
    }
    RemoveFromWorld(b);
    if (fresh) {
        if (wantRigid) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, emptyShape_.get());
            auto* rb = new btRigidBody(info);
            rb->setLinearVelocity(detail::ToBt(b.rigidbody->velocity_));
            rb->setAngularVelocity(detail::ToBt(b.rigidbody->angularVelocity_));
            b.object.reset(rb);
        } else {
            b.object = std::make_unique<btCollisionObject>();
        }
        b.isRigid = wantRigid;
        b.object->setUserPointer(&b);
        b.shapeDirty = true;
    }
    if (b.shapeDirty) detail::BuildShape(b, *emptyShape_);
    Configure(b);
    btTransform tr = detail::BodyTransform(b, position, rotation);
    if (btRigidBody* rb = b.rigid())
        rb->setCenterOfMassTransform(tr);
    else
        b.object->setWorldTransform(tr);
    b.object->setInterpolationWorldTransform(tr);
    AddToWorld(b);
}

void PhysicsWorld::Configure(PhysicsBody& b) {
    btCollisionObject* o = b.object.get();
    b.collides = !b.shapeColliders.empty() && (!b.rigidbody || b.rigidbody->detectCollisions());
    o->setFriction(b.friction);
    o->setRestitution(b.bounciness);
    int flags = o->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btRigidBody* rb = b.rigid();
    if (!rb) {
        o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        b.dynamic = false;
        return;
    }
    const Rigidbody& r = *b.rigidbody;
    if (r.isKinematic()) {
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
        b.dynamic = false;
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b.shapeColliders.empty())
            o->getCollisionShape()->calculateLocalInertia(r.mass(), inertia);
        rb->setMassProps(r.mass(), inertia);
        rb->setCollisionFlags(flags);
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
        b.dynamic = true;
    }
    RigidbodyConstraints k = r.constraints();
    auto axis = [k](RigidbodyConstraints bit) {
        return HasAll(k, bit) ? btScalar(0) : btScalar(1);
    };
    rb->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                  axis(RigidbodyConstraints::FreezePositionY),
                                  axis(RigidbodyConstraints::FreezePositionZ)));
    rb->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                   axis(RigidbodyConstraints::FreezeRotationY),
                                   axis(RigidbodyConstraints::FreezeRotationZ)));
    rb->updateInertiaTensor();
    ApplyDamping(b, *rb, r, configuredStep_);
    if (r.useGravity()) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(detail::ToBt(gravity_));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    float inner = 0.0f;
    for (size_t i = 0; i < b.shapeGeometry.size(); ++i) {
        float r_i = b.shapeGeometry[i].innerRadius();
        inner = i == 0 ? r_i : std::min(inner, r_i);
    }
    b.ccdThreshold = std::max(inner, detail::kMinShapeExtent) * 0.5f;
    // just inside the shape, so that a resting contact does not count as a hit of the sweep
    rb->setCcdSweptSphereRadius(std::max(inner, detail::kMinShapeExtent) * 0.95f);
    bool continuous = r.collisionDetectionMode() != CollisionDetectionMode::Discrete;
    rb->setCcdMotionThreshold(b.dynamic && continuous ? b.ccdThreshold : 0.0f);
}

void PhysicsWorld::AddToWorld(PhysicsBody& b) {
    if (b.inWorld) return;
    b.layer = b.gameObject->layer();
    b.matrixVersion = matrixVersion_;
    // a kinematic body that meets nothing (a carried part) has nothing to simulate: it stays out
    // of Bullet, so neither the broadphase nor the step visit it while it follows its transform
    b.outside = b.isRigid && !b.dynamic && !b.collides;
    if (b.outside) return;
    int group = 0;
    int mask = 0;
    if (b.collides) {
        group = static_cast<int>(1u << b.layer);
        mask = static_cast<int>(matrix_.Row(b.layer));
    }
    if (btRigidBody* rb = b.rigid()) {
        world_->addRigidBody(rb, group, mask);
    } else {
        world_->addCollisionObject(b.object.get(), group, mask);
        // a resting static lets Bullet skip static pairs (a floor under a wall) in the narrowphase
        b.object->forceActivationState(ISLAND_SLEEPING);
    }
    b.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) {
    if (!b.inWorld) return;
    world_->removeCollisionObject(b.object.get());
    b.inWorld = false;
}

// ---- stepping ----

void PhysicsWorld::SyncFromTransforms(float dt) {
    const auto& bodies = membership_->bodies();
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicsBody& b = *bodies[i];
        Transform* t = b.transform;
        Vector3 scale = t->lossyScale();
        if (!detail::SameBits(scale, b.lastScale) || (b.hasChildParts && detail::PartsMoved(b))) {
            membership_->MarkDirty(b, true);
            membership_->Flush(b);
        }
        if (b.layer != b.gameObject->layer() || b.matrixVersion != matrixVersion_) {
            RemoveFromWorld(b);
            AddToWorld(b);
        }
        Vector3 position = t->position();
        Quaternion rotation = t->rotation();
        if (!detail::SameBits(position, b.lastPosition) ||
            !detail::SameBits(rotation, b.lastRotation))
            detail::Teleport(b, position, rotation, *world_);
        if (b.isRigid) detail::ApplyMoves(b, dt);
    }
}

namespace {

/// Clears a flag when a step ends, also by an exception.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

void PhysicsWorld::Step() {
    if (stepping_) {
        Log::Error("PhysicsWorld::Step was called during a physics step; the call is ignored");
        return;
    }
    FlagScope scope(stepping_);
    float dt = Time::fixedDeltaTime();
    if (dt <= 0.0f) return;
    if (dt != configuredStep_) {
        // damping depends on the step; nothing else does, so bodies keep their contacts and sleep
        configuredStep_ = dt;
        for (const auto& b : membership_->bodies())
            if (Rigidbody* r = b->rigidbody)
                if (btRigidBody* rb = b->rigid()) ApplyDamping(*b, *rb, *r, dt);
    }
    membership_->Refresh();
    membership_->FlushAll();
    SyncFromTransforms(dt);
    world_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    broadphaseStale_ = true;
    for (const auto& b : membership_->bodies()) detail::WriteBack(*b);
    contacts_->Collect(*dispatcher_);
    contacts_->Dispatch();
}

}  // namespace engine
