#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Handle.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;

namespace detail {

struct PhysicsBody;

/// Tells contact begins: after each step it finds the body pairs that touch, compares them with
/// the pairs that touched after the previous step, and calls OnCollisionEnter once per side for
/// each new pair, ordered by the two objects' instance ids. Pairs where either body is a trigger
/// are kept apart the same way and told as OnTriggerEnter, after the contacts.
class ContactTracker {
public:
    /// A new pair needs a contact at distance <= 0; a touching pair stays so while its closest
    /// contact is within this distance, so a resting body does not flicker in and out.
    static constexpr float kStayDistance = 0.01f;

    /// Records the pairs touching now and the begins among them. Reads the bodies, calls nothing.
    void Collect(btCollisionDispatcher& dispatcher);
    /// Calls OnCollisionEnter, then OnTriggerEnter, for every recorded begin. Callbacks may destroy, deactivate or
    /// reconfigure anything: each call first checks that both parties still exist.
    void Dispatch();
    size_t touchingPairs() const { return touching_.size(); }
    size_t overlappingTriggerPairs() const { return overlapping_.size(); }

private:
    struct Key {
        uint64_t lo = 0;
        uint64_t hi = 0;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    struct Touch {
        Key key;
        PhysicsBody* a = nullptr;  // the body with the lower instance id
        PhysicsBody* b = nullptr;
        float distance = 0.0f;
        bool pushed = false;  // the solver applied an impulse at one of the pair's points
        bool trigger = false;
        int childA = 0;
        int childB = 0;
        btVector3 point{0, 0, 0};
    };
    struct Begin {
        Handle<GameObject> a, b;
        Handle<Collider> colliderA, colliderB;
        Handle<Rigidbody> rigidbodyA, rigidbodyB;
        Vector3 point;
        Vector3 velocityA, velocityB;
        bool trigger = false;
    };

    void Deliver(const Handle<GameObject>& receiver, const Handle<GameObject>& other,
                 const Handle<Collider>& otherCollider, const Handle<Rigidbody>& otherRigidbody,
                 Vector3 point, Vector3 relativeVelocity);
    void DeliverTrigger(const Handle<GameObject>& receiver, const Handle<GameObject>& other,
                        const Handle<Collider>& otherCollider);

    std::vector<Touch> found_;
    std::vector<Key> touching_;
    std::vector<Key> next_;
    std::vector<Key> overlapping_;  // trigger pairs, kept apart from the touching ones
    std::vector<Key> nextOverlapping_;
    std::vector<Begin> begins_;
    std::vector<Handle<Behaviour>> receivers_;
};

}  // namespace detail
}  // namespace engine
