#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerCollisionMatrix.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
namespace detail {
struct PhysicsBody;
class BodyMembership;
class ContactTracker;
struct QueryScratch;
}  // namespace detail

/// The physics scene of the running world: one per World, created when the first body or
/// collider joins (World::Service), stepped in LoopPhase::PhysicsStep once per fixed step.
/// Game code talks to Rigidbody, the colliders and Physics; this class is their back end.
///
/// Membership: an enabled collider belongs to the body of the nearest object at or above its own
/// that has a Rigidbody taking part (one compound shape per body), else to the static body of its
/// own object. Adding, enabling, disabling or removing a collider or a Rigidbody moves colliders
/// at once; a reparenting anywhere is noticed (Transform::hierarchyVersion) before the next step
/// or query, and a change of a compound child's local pose before the next step.
///
/// A kinematic body that takes part in no contact stays out of Bullet (nothing there would meet
/// it), so the broadphase does not refresh its box every step. A body driven by MovePosition is
/// swept once per step, before the solver (see PhysicsWorld.cpp, DriveWorld).
///
/// The world builds and configures the bodies and runs the step; who belongs to which body is
/// detail::BodyMembership, shapes detail/BodyShape, the transform and move passes of the step
/// detail/PoseSync, the contact reports detail::ContactTracker and material mixing
/// detail/MaterialCombine.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's physics world, created when absent.
    static PhysicsWorld& Get();

    /// One fixed step of Time::fixedDeltaTime(): bodies take the poses their transforms were
    /// given, the simulation advances, dynamic bodies write their poses back, then every pair
    /// that started touching is told (OnCollisionEnter), lower instance ids first.
    void Step();

    Vector3 gravity() const { return gravity_; }
    void set_gravity(Vector3 value);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void set_queriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
    const LayerCollisionMatrix& layerCollisionMatrix() const { return matrix_; }
    /// Applies from the next step; queries use it at once.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    /// Objects that have a body or a static collider in the simulation.
    int bodyCount() const;
    uint64_t stepCount() const { return stepCount_; }

    // ---- back end of the physics components and queries ----
    void AttachRigidbody(Rigidbody& rigidbody);
    void DetachRigidbody(Rigidbody& rigidbody);
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    /// Records that a body must be rebuilt (shape) or reconfigured before it is next used.
    void MarkDirty(detail::PhysicsBody& body, bool shapeChanged);
    /// Applies the pending rebuild of one body now.
    void Flush(detail::PhysicsBody& body);
    /// Brings every body and the broadphase up to date for a query.
    void PrepareQuery();
    /// The moment a body was teleported outside a step: queries must refresh the broadphase.
    void MarkBroadphaseStale() { broadphaseStale_ = true; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    detail::QueryScratch& queryScratch() { return *queries_; }

private:
    friend class detail::BodyMembership;

    /// Brings a marked body's Bullet object, shape and configuration up to date, keeping its
    /// pose; called by the membership when it flushes.
    void Rebuild(detail::PhysicsBody& body);
    void Configure(detail::PhysicsBody& body);
    void AddToWorld(detail::PhysicsBody& body);
    void RemoveFromWorld(detail::PhysicsBody& body);
    void SyncFromTransforms(float dt);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<detail::BodyMembership> membership_;
    std::unique_ptr<detail::ContactTracker> contacts_;
    std::unique_ptr<detail::QueryScratch> queries_;

    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    LayerCollisionMatrix matrix_;
    uint32_t matrixVersion_ = 0;
    float configuredStep_ = 0.0f;
    bool broadphaseStale_ = false;
    bool stepping_ = false;
    uint64_t stepCount_ = 0;
};

}  // namespace engine
