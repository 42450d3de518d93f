#pragma once

// Engine-private: included by engine/physics2d .cpp files only, never by a public header.

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/object/Handle.h"

namespace engine {

class Behaviour;
class Collider2D;
class GameObject;
class Rigidbody2D;

namespace detail {

struct Body2D;

/// Box2D's contact listener for one 2D world. Box2D reports begins and ends per pair of
/// fixtures, during the step and when a fixture or body is destroyed; this keeps, per pair of
/// bodies, how many of their solid fixture pairs touch, so a body pair begins once however many
/// colliders it has. The begins are kept until Dispatch, which sorts them by the objects'
/// instance ids and calls the behaviours.
class ContactTracker2D : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Calls OnCollisionEnter2D, then OnTriggerEnter2D, for the begins since the last call.
    /// Callbacks may destroy, deactivate or reconfigure anything: each call first checks that
    /// both parties still exist.
    void Dispatch();
    size_t touchingPairs() const { return touching_.size(); }

private:
    struct Key {
        uint64_t lo = 0;
        uint64_t hi = 0;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    struct Side {
        Handle<GameObject> gameObject;
        Handle<Collider2D> collider;
        Handle<Rigidbody2D> rigidbody;
        Vector2 velocity;
    };
    struct Begin {
        Key key;
        uint64_t colliderLo = 0;  // breaks ties between trigger begins of one object pair
        uint64_t colliderHi = 0;
        Side a, b;  // a has the lower instance id
        Vector2 point;
    };

    static Side SideOf(const b2Fixture* fixture);
    void DeliverContact(const Side& receiver, const Side& other, Vector2 point);
    void DeliverTrigger(const Side& receiver, const Side& other);

    std::map<Key, int> touching_;  // solid fixture pairs touching, per body pair
    std::vector<Begin> contactBegins_;
    std::vector<Begin> triggerBegins_;
    std::vector<Begin> dispatching_;
    std::vector<Handle<Behaviour>> receivers_;
};

}  // namespace detail
}  // namespace engine
