#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;

namespace detail {

struct PhysicsBody;

/// Which body each collider and Rigidbody belongs to, and the bodies themselves. An enabled
/// collider belongs to the body of the nearest object at or above its own with a Rigidbody
/// taking part, else to the static body of its own object; a body lives while it has a
/// Rigidbody or a collider. Every change moves colliders at once and marks the bodies it touches
/// for a rebuild, which the world runs (Flush, FlushAll) before the body is next used; a body
/// left empty leaves Bullet and the list at once.
/// The body list is dense and its order is part of the simulation's determinism: bodies join at
/// the end, a removed body's place takes the last one, and removals run in the order the bodies
/// were left (never by address).
class BodyMembership {
public:
    explicit BodyMembership(PhysicsWorld& world);
    ~BodyMembership();
    BodyMembership(const BodyMembership&) = delete;
    BodyMembership& operator=(const BodyMembership&) = delete;

    const std::vector<std::unique_ptr<PhysicsBody>>& bodies() const { return bodies_; }

    void AttachRigidbody(Rigidbody& rigidbody);
    void DetachRigidbody(Rigidbody& rigidbody);
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    /// Records that a body must be rebuilt (shape) or reconfigured before it is next used.
    void MarkDirty(PhysicsBody& body, bool shapeChanged);
    /// Applies the pending rebuild of one body now.
    void Flush(PhysicsBody& body);
    /// Applies every pending rebuild, in the order the bodies were marked.
    void FlushAll();
    /// After a reparenting anywhere (Transform::hierarchyVersion moved): every collider to where
    /// it belongs now, and compounds whose children moved within them rebuilt. Cheap otherwise.
    void Refresh();
    /// Takes every body out of Bullet and lets go of the components (the world is closing).
    void DetachAll();

private:
    PhysicsBody& BodyFor(GameObject* gameObject);
    /// The body `collider` belongs to as the hierarchy stands now (created when missing).
    PhysicsBody& HomeFor(Collider& collider);
    /// Moves an attached collider to another body; the body it leaves may be left empty.
    void Move(Collider& collider, PhysicsBody& to);
    /// Takes in the colliders of the body's object and of those below it that have no nearer
    /// Rigidbody.
    void Adopt(PhysicsBody& body);
    /// Sends every collider of the body to where it belongs now.
    void Rehome(PhysicsBody& body);
    void RemoveEmpty(std::vector<PhysicsBody*>& bodies);
    void RemoveIfEmpty(PhysicsBody& body);

    PhysicsWorld& world_;
    // every body, in a dense list walked once per step; each body knows its index
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<PhysicsBody*> dirty_;
    // the bodies of the objects with a Rigidbody taking part, for finding a collider's body
    std::unordered_map<const GameObject*, PhysicsBody*> rigidOwners_;
    uint64_t seenHierarchy_ = 0;
    std::vector<Collider*> moving_;
    std::vector<PhysicsBody*> left_;
};

}  // namespace detail
}  // namespace engine
