/*
 * Turns Bullet's contact manifolds into one begin event per newly touching pair of bodies. Collect
 * reduces the manifolds to sorted touches, walks them alongside the sorted pairs kept from the
 * previous call and records the new ones as begins; Dispatch then calls the behaviours on both
 * sides and empties the list. Begins pile up over several Collect calls until Dispatch runs. They
 * hold handles and copied values, because a callback may destroy or change the objects of a later
 * begin.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/BehaviourCallbacks.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsBody.h"

namespace engine::detail {

namespace {

Collider* ChildCollider(const PhysicsBody& b, int child) {
    if (b.shapeColliders.empty()) return nullptr;
    // The child index only matters with several shape colliders. With one, or with a negative
    // index, the first collider is meant; an index past the end falls back to it too.
    size_t i = b.shapeColliders.size() > 1 && child >= 0 ? static_cast<size_t>(child) : 0;
    return i < b.shapeColliders.size() ? b.shapeColliders[i] : b.shapeColliders.front();
}

Vector3 VelocityOf(const PhysicsBody& b) {
    // After the step Bullet's own velocity already contains the response to the hit, so a dynamic
    // body reports the stored one.
    if (b.dynamic) return FromBt(b.velocityBefore);
    // a kinematic body's velocity is the one Bullet derived from this step's move
    if (const btRigidBody* rb = b.rigid()) return FromBt(rb->getLinearVelocity());
    return Vector3::zero();
}

}  // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    found_.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Bullet keeps a manifold while two bodies are merely near each other, so it may hold no
        // points.
        if (points == 0) continue;
        PhysicsBody* b0 = PhysicsBody::Of(m->getBody0());
        PhysicsBody* b1 = PhysicsBody::Of(m->getBody1());
        if (!b0 || !b1 || b0 == b1) continue;
        if (!b0->collides || !b1->collides) continue;
        bool trigger = b0->trigger || b1->trigger;
        // a trigger fires for any moving body, kinematic ones too; contacts need a dynamic one
        if (trigger ? !b0->isRigid && !b1->isRigid : !b0->dynamic && !b1->dynamic) continue;
        // The point with the smallest distance, which is the deepest one when the bodies overlap,
        // stands for the whole manifold.
        int best = 0;
        for (int p = 1; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance())
                best = p;
        const btManifoldPoint& pt = m->getContactPoint(best);
        bool pushed = false;
        for (int p = 0; p < points; ++p)
            if (m->getContactPoint(p).getAppliedImpulse() > btScalar(0)) pushed = true;
        // Bullet may list a pair either way round. Ordering by instance id gives it one key:
        // orders 9 and 4 become a = 4, b = 9, and the child indices must be swapped along with the
        // bodies.
        bool swap = b1->order < b0->order;
        Touch t;
        t.a = swap ? b1 : b0;
        t.b = swap ? b0 : b1;
        t.key = {t.a->order, t.b->order};
        t.distance = pt.getDistance();
        t.pushed = pushed;
        t.trigger = trigger;
        t.childA = swap ? pt.m_index1 : pt.m_index0;
        t.childB = swap ? pt.m_index0 : pt.m_index1;
        t.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
        found_.push_back(t);
    }
    // a pair may own several manifolds (compound shapes): after sorting its closest one comes
    // first; trigger pairs follow the touching ones
    std::sort(found_.begin(), found_.end(), [](const Touch& x, const Touch& y) {
        if (x.trigger != y.trigger) return y.trigger;
        if (!(x.key == y.key)) return x.key < y.key;
        return x.distance < y.distance;
    });

    next_.clear();
    nextOverlapping_.clear();
    // Both the old lists and found_ are sorted by key, so j and jt only move forward. With {1,2}
    // and {3,4} in touching_, a touch {1,5} moves j past {1,2} and stops at {3,4}: no match, so
    // the pair is new.
    size_t j = 0;
    size_t jt = 0;
    for (size_t i = 0; i < found_.size(); ++i) {
        const Touch& t = found_[i];
        // The pair's closest manifold was already handled; the farther ones must not produce a
        // second begin.
        if (i > 0 && found_[i - 1].key == t.key && found_[i - 1].trigger == t.trigger) continue;
        if (t.trigger) {
            while (jt < overlapping_.size() && overlapping_[jt] < t.key) ++jt;
            bool was = jt < overlapping_.size() && overlapping_[jt] == t.key;
            // At distance 0.005 a known pair stays, but a new one does not start yet.
            if (t.distance > (was ? kStayDistance : 0.0f)) continue;
            nextOverlapping_.push_back(t.key);
            if (was) continue;
            Collider* ca = ChildCollider(*t.a, t.childA);
            Collider* cb = ChildCollider(*t.b, t.childB);
            if (!ca || !cb) continue;
            Begin& e = begins_.emplace_back();
            e.a = t.a->gameObject;
            e.b = t.b->gameObject;
            e.colliderA = ca;
            e.colliderB = cb;
            e.trigger = true;
            continue;
        }
        bool pushed = false;
        // The impulse may sit on a manifold other than the closest, so the whole run of equal keys
        // is searched.
        for (size_t k = i; k < found_.size() && found_[k].key == t.key; ++k) pushed = pushed || found_[k].pushed;
        while (j < touching_.size() && touching_[j] < t.key) ++j;
        bool was = j < touching_.size() && touching_[j] == t.key;
        // a body driven into another is often pushed away by the solver while a small gap is
        // left; the impulse it received is then the touch
        bool now = t.distance <= (was ? kStayDistance : 0.0f) || pushed;
        // A pair left out of next_ is forgotten, and touching again later counts as a new begin.
        if (!now) continue;
        next_.push_back(t.key);
        if (was) continue;
        Collider* ca = ChildCollider(*t.a, t.childA);
        Collider* cb = ChildCollider(*t.b, t.childB);
        if (!ca || !cb) continue;
        Begin& e = begins_.emplace_back();
        e.a = t.a->gameObject;
        e.b = t.b->gameObject;
        e.colliderA = ca;
        e.colliderB = cb;
        e.rigidbodyA = t.a->rigidbody;
        e.rigidbodyB = t.b->rigidbody;
        e.point = FromBt(t.point);
        // Velocities are taken now, since callbacks run before this begin is delivered could
        // change them.
        e.velocityA = VelocityOf(*t.a);
        e.velocityB = VelocityOf(*t.b);
    }
    // The swap makes this step's pairs the reference for the next call and keeps both buffers for
    // reuse.
    touching_.swap(next_);
    overlapping_.swap(nextOverlapping_);
}

void ContactTracker::Dispatch() {
    // callbacks cannot add begins (no step runs inside them), so the list is stable here
    for (size_t i = 0; i < begins_.size(); ++i) {
        const Begin& e = begins_[i];
        if (e.trigger) {
            DeliverTrigger(e.a, e.b, e.colliderB);
            DeliverTrigger(e.b, e.a, e.colliderA);
            continue;
        }
        // The velocity is the other body's as seen from the receiver. If A moves at (3, 0, 0) and
        // B rests, A is told (-3, 0, 0) and B (3, 0, 0).
        Deliver(e.a, e.b, e.colliderB, e.rigidbodyB, e.point, e.velocityB - e.velocityA);
        Deliver(e.b, e.a, e.colliderA, e.rigidbodyA, e.point, e.velocityA - e.velocityB);
    }
    begins_.clear();
}

void ContactTracker::Deliver(const Handle<GameObject>& receiver, const Handle<GameObject>& other,
                             const Handle<Collider>& otherCollider,
                             const Handle<Rigidbody>& otherRigidbody, Vector3 point,
                             Vector3 relativeVelocity) {
    // The check covers the other object and its collider but not its rigidbody, which a static
    // body does not have.
    CallBehaviours(
        "OnCollisionEnter", receiver, receivers_, [&] { return other && otherCollider; },
        [&](Behaviour& b) {
            GameObject* o = other.get();
            // The Collision is filled anew for each behaviour, so changes made by one do not reach
            // the next.
            Collision collision;
            collision.collider = otherCollider.get();
            collision.rigidbody = otherRigidbody.get();
            collision.gameObject = o;
            collision.transform = o->transform();
            collision.contactPoint = point;
            collision.relativeVelocity = relativeVelocity;
            b.OnCollisionEnter(collision);
        });
}

void ContactTracker::DeliverTrigger(const Handle<GameObject>& receiver,
                                    const Handle<GameObject>& other,
                                    const Handle<Collider>& otherCollider) {
    CallBehaviours("OnTriggerEnter", receiver, receivers_, [&] { return other && otherCollider; },
                   [&](Behaviour& b) { b.OnTriggerEnter(*otherCollider); });
}

}  // namespace engine::detail
