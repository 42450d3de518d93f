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
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/QueryScratch.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

using detail::PhysicsBody;

namespace {

constexpr float kMinExtent = 1e-4f;
// a driven body sweeps whenever it moves at all: a target one step ahead may lie inside a wall
constexpr float kDriveSweepThreshold = 1e-3f;

int Priority(PhysicMaterialCombine m) {
    switch (m) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}

float Combine(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y) {
    switch (Priority(a) >= Priority(b) ? a : b) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (x + y);
        case PhysicMaterialCombine::Minimum:
            return std::min(x, y);
        case PhysicMaterialCombine::Multiply:
            return x * y;
        case PhysicMaterialCombine::Maximum:
            return std::max(x, y);
    }
    return 0.5f * (x + y);
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicsBody* pa = PhysicsBody::Of(a);
    const PhysicsBody* pb = PhysicsBody::Of(b);
    if (!pa || !pb) return btManifoldResult::calculateCombinedFriction(a, b);
    // a driven body reaches its MovePosition target exactly; friction would make it fall short
    if (pa->driving || pb->driving) return 0;
    return Combine(pa->frictionCombine, pb->frictionCombine, pa->friction, pb->friction);
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicsBody* pa = PhysicsBody::Of(a);
    const PhysicsBody* pb = PhysicsBody::Of(b);
    if (!pa || !pb) return btManifoldResult::calculateCombinedRestitution(a, b);
    return Combine(pa->bounceCombine, pb->bounceCombine, pa->bounciness, pb->bounciness);
}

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

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    switch (g.shape) {
        case ColliderGeometry::Shape::Box: {
            btVector3 half(std::max(g.halfExtents.x, kMinExtent),
                           std::max(g.halfExtents.y, kMinExtent),
                           std::max(g.halfExtents.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // the margin lies inside the box; it must not exceed a thin box's half thickness
            btScalar thinnest = std::min({half.x(), half.y(), half.z()});
            box->setMargin(std::min(btScalar(0.04), thinnest * btScalar(0.5)));
            return box;
        }
        case ColliderGeometry::Shape::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
        case ColliderGeometry::Shape::Capsule: {
            btScalar r = std::max(g.radius, kMinExtent);
            btScalar h = 2.0f * g.halfSegment;
            if (g.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (g.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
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

/// The pose of `t` under its ancestor `top`, composed from the local poses in between only, so
/// that it keeps its bits while nothing in between changes. False when `top` is not above `t`.
bool RelativePose(const Transform* t, const Transform* top, detail::PartPose& out) {
    Vector3 p = t->localPosition();
    Quaternion r = t->localRotation();
    Vector3 s = t->localScale();
    for (const Transform* u = t->parent(); u != top; u = u->parent()) {
        if (!u) return false;
        p = u->localPosition() + u->localRotation() * Vector3::Scale(u->localScale(), p);
        r = u->localRotation() * r;
        s = Vector3::Scale(u->localScale(), s);
    }
    out.position = p;
    out.rotation = r;
    out.scale = s;
    return true;
}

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
    contacts_ = std::make_unique<detail::ContactTracker>();
    queries_ = std::make_unique<detail::QueryScratch>();
    queries_->probe.setCollisionShape(&queries_->sphere);
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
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
    for (auto& b : bodies_) {
        RemoveFromWorld(*b);
        if (b->rigidbody) b->rigidbody->body_ = nullptr;
        for (Collider* c : b->colliders) c->body_ = nullptr;
    }
    bodies_.clear();
    rigidOwners_.clear();
    gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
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
    for (auto& b : bodies_)
        if (btRigidBody* rb = b->rigid(); rb && b->rigidbody && b->rigidbody->useGravity())
            rb->setGravity(detail::ToBt(value));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    matrix_.Set(layerA, layerB, !ignore);
    ++matrixVersion_;
}

// ---- membership ----

PhysicsBody& PhysicsWorld::BodyFor(GameObject* go) {
    // the body this object owns: its Rigidbody's, or the static one of its own colliders
    if (auto it = rigidOwners_.find(go); it != rigidOwners_.end()) return *it->second;
    for (const auto& c : go->components())
        if (auto* k = dynamic_cast<Collider*>(c.get()); k && k->body_ && k->body_->gameObject == go)
            return *k->body_;
    auto body = std::make_unique<PhysicsBody>();
    body->world = this;
    body->gameObject = go;
    body->transform = go->transform();
    body->order = go->GetInstanceID();
    body->index = bodies_.size();
    bodies_.push_back(std::move(body));
    return *bodies_.back();
}

PhysicsBody& PhysicsWorld::HomeFor(Collider& collider) {
    for (Transform* t = collider.transform(); t; t = t->parent())
        if (auto it = rigidOwners_.find(t->gameObject()); it != rigidOwners_.end())
            return *it->second;
    return BodyFor(collider.gameObject());
}

void PhysicsWorld::Move(Collider& collider, PhysicsBody& to) {
    PhysicsBody* from = collider.body_;
    if (from == &to) return;
    if (from) {
        from->colliders.erase(
            std::remove(from->colliders.begin(), from->colliders.end(), &collider),
            from->colliders.end());
        std::replace(from->shapeColliders.begin(), from->shapeColliders.end(), &collider,
                     static_cast<Collider*>(nullptr));
        MarkDirty(*from, true);
    }
    to.colliders.push_back(&collider);
    collider.body_ = &to;
    MarkDirty(to, true);
}

void PhysicsWorld::RemoveEmpty(std::vector<PhysicsBody*>& bodies) {
    // each body once, in the order they were left rather than by address: a removal reorders
    // the body list the step walks, which must not depend on where the heap put the bodies
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicsBody* b = bodies[i];
        if (std::find(bodies.begin(), bodies.begin() + static_cast<std::ptrdiff_t>(i), b) ==
            bodies.begin() + static_cast<std::ptrdiff_t>(i))
            RemoveIfEmpty(*b);
    }
    bodies.clear();
}

void PhysicsWorld::Adopt(PhysicsBody& body) {
    left_.clear();
    // the body's own object, then depth first below it, not into subtrees that have a body of
    // their own
    std::vector<Transform*> stack{body.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        if (t != body.transform && rigidOwners_.count(go)) continue;
        for (const auto& c : go->components())
            if (auto* k = dynamic_cast<Collider*>(c.get()); k && k->body_ && k->body_ != &body) {
                left_.push_back(k->body_);
                Move(*k, body);
            }
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
    RemoveEmpty(left_);
}

void PhysicsWorld::Rehome(PhysicsBody& body) {
    moving_.assign(body.colliders.begin(), body.colliders.end());
    for (Collider* c : moving_) Move(*c, HomeFor(*c));
    moving_.clear();
}

void PhysicsWorld::RefreshMembership() {
    uint64_t version = Transform::hierarchyVersion();
    if (version == seenHierarchy_) return;
    seenHierarchy_ = version;
    moving_.clear();
    for (const auto& b : bodies_) moving_.insert(moving_.end(), b->colliders.begin(), b->colliders.end());
    left_.clear();
    for (Collider* c : moving_) {
        PhysicsBody* from = c->body_;
        PhysicsBody& to = HomeFor(*c);
        if (&to == from) continue;
        left_.push_back(from);
        Move(*c, to);
    }
    moving_.clear();
    // a compound whose children moved within its own subtree takes their new poses
    for (const auto& b : bodies_)
        if (b->hasChildParts && PartsMoved(*b)) MarkDirty(*b, true);
    RemoveEmpty(left_);
}

void PhysicsWorld::AttachRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.body_) return;
    GameObject* go = rigidbody.gameObject();
    if (rigidOwners_.count(go)) {
        Log::Warning("'" + rigidbody.name() +
                     "' has more than one Rigidbody; only the first one moves it");
        return;
    }
    // the object's own colliders may sit in an ancestor's body: BodyFor gives the one it owns
    PhysicsBody& b = BodyFor(go);
    b.rigidbody = &rigidbody;
    rigidbody.body_ = &b;
    rigidOwners_[go] = &b;
    MarkDirty(b, false);
    Adopt(b);
}

void PhysicsWorld::DetachRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* b = rigidbody.body_;
    if (!b) return;
    rigidbody.body_ = nullptr;
    rigidbody.velocity_ = Vector3::zero();
    rigidbody.angularVelocity_ = Vector3::zero();
    rigidOwners_.erase(b->gameObject);
    b->rigidbody = nullptr;
    b->hasMovePosition = b->hasMoveRotation = b->writeBack = b->driving = false;
    MarkDirty(*b, false);
    // children go to the next Rigidbody up, or become static bodies of their own objects
    Rehome(*b);
    RemoveIfEmpty(*b);
}

void PhysicsWorld::AttachCollider(Collider& collider) {
    if (collider.body_) return;
    PhysicsBody& b = HomeFor(collider);
    b.colliders.push_back(&collider);
    collider.body_ = &b;
    MarkDirty(b, true);
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    PhysicsBody* b = collider.body_;
    if (!b) return;
    collider.body_ = nullptr;
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), &collider),
                       b->colliders.end());
    // the shape keeps its child slots until the rebuild; nothing may reach the gone collider
    // meanwhile
    std::replace(b->shapeColliders.begin(), b->shapeColliders.end(), &collider,
                 static_cast<Collider*>(nullptr));
    MarkDirty(*b, true);
    RemoveIfEmpty(*b);
}

void PhysicsWorld::RemoveIfEmpty(PhysicsBody& b) {
    if (b.rigidbody || !b.colliders.empty()) return;
    RemoveFromWorld(b);
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &b), dirty_.end());
    size_t i = b.index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

void PhysicsWorld::MarkDirty(PhysicsBody& body, bool shapeChanged) {
    if (shapeChanged) body.shapeDirty = true;
    if (body.dirty) return;
    body.dirty = true;
    dirty_.push_back(&body);
}

void PhysicsWorld::Flush(PhysicsBody& body) {
    if (!body.dirty) return;
    Rebuild(body);
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &body), dirty_.end());
}

void PhysicsWorld::FlushAll() {
    for (size_t i = 0; i < dirty_.size(); ++i)
        if (dirty_[i]->dirty) Rebuild(*dirty_[i]);
    dirty_.clear();
}

void PhysicsWorld::PrepareQuery() {
    RefreshMembership();
    FlushAll();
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
    if (b.shapeDirty) BuildShape(b);
    Configure(b);
    btTransform tr = detail::BodyTransform(b, position, rotation);
    if (btRigidBody* rb = b.rigid())
        rb->setCenterOfMassTransform(tr);
    else
        b.object->setWorldTransform(tr);
    b.object->setInterpolationWorldTransform(tr);
    AddToWorld(b);
}

void PhysicsWorld::BuildShape(PhysicsBody& b) {
    b.shapeDirty = false;
    // the old shapes stay alive until the object holds the new one
    std::vector<std::unique_ptr<btCollisionShape>> old;
    old.swap(b.shapes);
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);

    Vector3 scale = b.transform->lossyScale();
    b.lastScale = scale;
    b.shapeColliders.clear();
    bool anySolid = std::any_of(b.colliders.begin(), b.colliders.end(),
                                [](Collider* c) { return !c->isTrigger(); });
    for (Collider* c : b.colliders)
        if (!anySolid || !c->isTrigger()) b.shapeColliders.push_back(c);
    if (b.shapeColliders.size() < b.colliders.size())
        Log::Warning("'" + b.gameObject->name() +
                     "': a trigger collider beside solid colliders in one body is not simulated");
    b.trigger = !anySolid && !b.shapeColliders.empty();

    b.shapeGeometry.clear();
    b.partPoses.clear();
    b.hasChildParts = false;
    for (Collider* c : b.shapeColliders) {
        detail::PartPose pose;
        if (c->gameObject() == b.gameObject) {
            b.shapeGeometry.push_back(c->Geometry(scale));
        } else {
            // a compound child: it takes its own object's scale and pose under the body's object
            RelativePose(c->transform(), b.transform, pose);
            b.shapeGeometry.push_back(c->Geometry(c->transform()->lossyScale()));
            b.hasChildParts = true;
        }
        b.partPoses.push_back(pose);
    }

    btCollisionShape* root = emptyShape_.get();
    b.shapeOffset = Vector3::zero();
    if (b.shapeColliders.size() == 1 && !b.hasChildParts) {
        const ColliderGeometry& g = b.shapeGeometry.front();
        b.shapes.push_back(MakeShape(g));
        root = b.shapes.back().get();
        b.shapeOffset = g.center;
    } else if (!b.shapeColliders.empty()) {
        b.compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(b.shapeColliders.size()));
        for (size_t i = 0; i < b.shapeColliders.size(); ++i) {
            const ColliderGeometry& g = b.shapeGeometry[i];
            const detail::PartPose& pose = b.partPoses[i];
            b.shapes.push_back(MakeShape(g));
            Vector3 origin = Vector3::Scale(scale, pose.position) + pose.rotation * g.center;
            b.compound->addChildShape(btTransform(detail::ToBt(pose.rotation), detail::ToBt(origin)),
                                      b.shapes.back().get());
        }
        root = b.compound.get();
    }

    const PhysicMaterial fallback;
    const PhysicMaterial* material = &fallback;
    if (!b.shapeColliders.empty() && b.shapeColliders.front()->material())
        material = b.shapeColliders.front()->material().get();
    b.friction = material->friction;
    b.bounciness = material->bounciness;
    b.frictionCombine = material->frictionCombine;
    b.bounceCombine = material->bounceCombine;
    b.object->setCollisionShape(root);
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
    b.ccdThreshold = std::max(inner, kMinExtent) * 0.5f;
    // just inside the shape, so that a resting contact does not count as a hit of the sweep
    rb->setCcdSweptSphereRadius(std::max(inner, kMinExtent) * 0.95f);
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
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& b = *bodies_[i];
        Transform* t = b.transform;
        Vector3 scale = t->lossyScale();
        if (!detail::SameBits(scale, b.lastScale) || (b.hasChildParts && PartsMoved(b))) {
            MarkDirty(b, true);
            Flush(b);
        }
        if (b.layer != b.gameObject->layer() || b.matrixVersion != matrixVersion_) {
            RemoveFromWorld(b);
            AddToWorld(b);
        }
        Vector3 position = t->position();
        Quaternion rotation = t->rotation();
        if (!detail::SameBits(position, b.lastPosition) ||
            !detail::SameBits(rotation, b.lastRotation))
            Teleport(b, position, rotation);
        if (b.isRigid) ApplyMoves(b, dt);
    }
}

bool PhysicsWorld::PartsMoved(const PhysicsBody& b) const {
    for (size_t i = 0; i < b.shapeColliders.size(); ++i) {
        const Collider* c = b.shapeColliders[i];
        if (!c || c->gameObject() == b.gameObject) continue;
        detail::PartPose now;
        const detail::PartPose& was = b.partPoses[i];
        if (!RelativePose(c->transform(), b.transform, now) ||
            !detail::SameBits(now.position, was.position) ||
            !detail::SameBits(now.rotation, was.rotation) || !detail::SameBits(now.scale, was.scale))
            return true;
    }
    return false;
}

void PhysicsWorld::Teleport(PhysicsBody& b, Vector3 position, Quaternion rotation) {
    b.lastPosition = position;
    b.lastRotation = rotation;
    btTransform tr = detail::BodyTransform(b, position, rotation);
    if (btRigidBody* rb = b.rigid()) {
        rb->setCenterOfMassTransform(tr);
        if (b.dynamic) rb->activate(true);
    } else {
        b.object->setWorldTransform(tr);
    }
    // a teleport is no motion: a kinematic body must not sweep dynamic ones along
    b.object->setInterpolationWorldTransform(tr);
    if (b.inWorld) world_->updateSingleAabb(b.object.get());
}

void PhysicsWorld::ApplyMoves(PhysicsBody& b, float dt) {
    btRigidBody* rb = b.rigid();
    if (b.hasMovePosition || b.hasMoveRotation) {
        Vector3 position;
        Quaternion rotation;
        detail::ObjectPose(b, position, rotation);
        Quaternion targetRotation = b.hasMoveRotation ? b.moveRotation.normalized() : rotation;
        if (!b.dynamic) {
            // Bullet derives a kinematic body's velocity from this move, so it pushes what it meets
            Vector3 target = b.hasMovePosition ? b.movePosition : position;
            btTransform to = detail::BodyTransform(b, target, targetRotation);
            if (b.outside) {
                // outside Bullet the move's velocity is derived here, as Bullet would
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(rb->getWorldTransform(), to, dt, linear,
                                                   angular);
                rb->setLinearVelocity(linear);
                rb->setAngularVelocity(angular);
                b.movedOutside = true;
            }
            rb->setWorldTransform(to);
            b.writeBack = true;
        } else {
            if (b.hasMoveRotation) {
                btTransform tr = detail::BodyTransform(b, position, targetRotation);
                rb->setCenterOfMassTransform(tr);
            }
            btVector3 delta = detail::ToBt(b.movePosition - position);
            if (b.hasMovePosition && delta.length2() > 0.0f && dt > 0.0f) {
                // driven as a velocity for this step, so the solver stops it at whatever it meets
                b.drive = delta / dt;
                b.driving = true;
                rb->setLinearVelocity(rb->getLinearVelocity() + b.drive / b.linearDampingFactor);
                rb->setCcdMotionThreshold(kDriveSweepThreshold);
            }
            rb->activate(true);
        }
        b.hasMovePosition = false;
        b.hasMoveRotation = false;
    } else if (b.outside && b.movedOutside) {
        // a step without a move leaves a kinematic body at rest
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        b.movedOutside = false;
    }
    b.velocityBefore = rb->getLinearVelocity();
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& b = *bodies_[i];
        btRigidBody* rb = b.rigid();
        if (!rb) continue;
        if (b.driving) {
            // take the drive out again, without leaving a recoil where something stopped the body
            btVector3 v = rb->getLinearVelocity();
            btScalar speed = b.drive.length();
            btVector3 dir = b.drive / speed;
            btScalar along = std::clamp(v.dot(dir), btScalar(0), speed);
            rb->setLinearVelocity(v - dir * along);
            b.driving = false;
            bool continuous = b.rigidbody && b.rigidbody->collisionDetectionMode() !=
                                                 CollisionDetectionMode::Discrete;
            rb->setCcdMotionThreshold(continuous ? b.ccdThreshold : 0.0f);
        }
        if ((b.dynamic && rb->isActive()) || b.writeBack) {
            Vector3 position;
            Quaternion rotation;
            detail::ObjectPose(b, position, rotation);
            b.transform->SetPositionAndRotation(position, rotation);
            b.lastPosition = b.transform->position();
            b.lastRotation = b.transform->rotation();
            b.writeBack = false;
        }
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
        for (auto& b : bodies_)
            if (Rigidbody* r = b->rigidbody)
                if (btRigidBody* rb = b->rigid()) ApplyDamping(*b, *rb, *r, dt);
    }
    RefreshMembership();
    FlushAll();
    SyncFromTransforms(dt);
    world_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    broadphaseStale_ = true;
    WriteBack();
    contacts_->Collect(*dispatcher_);
    contacts_->Dispatch();
}

}  // namespace engine
