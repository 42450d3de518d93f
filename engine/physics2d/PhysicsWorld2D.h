#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/LayerCollisionMatrix.h"

class b2World;

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
namespace detail {
struct Body2D;
class ContactTracker2D;
class LayerFilter2D;
}  // namespace detail

/// The 2D physics scene of the running world: one per World, created when the first 2D body or
/// collider joins (World::Service), stepped in LoopPhase::PhysicsStep after the 3D world, once
/// per fixed step. Game code talks to Rigidbody2D and the 2D colliders; this is their back end.
///
/// Each object with an enabled 2D collider or a Rigidbody2D has one body, made of the colliders
/// on that object. Bodies on layers whose pair does not collide (the layer matrix of the physics
/// settings, changed with IgnoreLayerCollision) neither touch nor trigger each other.
///
/// After each step every pair of bodies that started touching is told (OnCollisionEnter2D, once
/// to each side), then every collider that started overlapping a trigger (OnTriggerEnter2D, to
/// the trigger's object and to the other's); pairs in the order of their objects' instance ids,
/// lower first, so the same scene gives the same calls.
class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    /// The running engine's 2D world, created when absent.
    static PhysicsWorld2D& Get();

    /// One fixed step of Time::fixedDeltaTime(): bodies take the poses their transforms were
    /// given, the simulation advances, moving bodies write their poses back, then the begins.
    void Step();

    Vector2 gravity() const { return gravity_; }
    void set_gravity(Vector2 value);
    const LayerCollisionMatrix& layerCollisionMatrix() const { return matrix_; }
    /// Applies from the next step.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    /// The enabled 2D collider (triggers too) that contains `point`, on a layer of `layerMask`,
    /// where the last step left the bodies; of several, the one whose object was made first.
    /// Null when none does.
    Collider2D* OverlapPoint(Vector2 point, int layerMask = ~0) const;
    uint64_t stepCount() const { return stepCount_; }

    // ---- back end of the 2D components ----
    void AttachRigidbody(Rigidbody2D& rigidbody);
    void DetachRigidbody(Rigidbody2D& rigidbody);
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);
    /// Rebuilds a collider's fixture (shape, trigger flag, offset).
    void RebuildCollider(Collider2D& collider);
    /// Applies a Rigidbody2D's type, mass, damping and the rest to its body.
    void Configure(detail::Body2D& body);

private:
    detail::Body2D& BodyOf(GameObject& gameObject);
    void DropIfEmpty(detail::Body2D& body);
    void AddFixture(detail::Body2D& body, Collider2D& collider);
    void RemoveFixture(Collider2D& collider);
    void ApplyMass(detail::Body2D& body);
    void Refilter(detail::Body2D& body);
    void SyncFromTransforms();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<detail::ContactTracker2D> contacts_;
    std::unique_ptr<detail::LayerFilter2D> filter_;
    std::vector<std::unique_ptr<detail::Body2D>> bodies_;  // in the order they joined
    std::unordered_map<const GameObject*, detail::Body2D*> byObject_;
    Vector2 gravity_{0.0f, -9.81f};
    LayerCollisionMatrix matrix_;
    uint32_t matrixVersion_ = 0;
    bool stepping_ = false;
    uint64_t stepCount_ = 0;
};

}  // namespace engine
