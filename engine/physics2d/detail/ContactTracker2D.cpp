/*
 * Turns Box2D's fixture contacts into collision and trigger callbacks on behaviours. During the
 * step BeginContact records who met, where and how fast, while touching_ counts the solid fixture
 * pairs of each body pair so that only the first one is recorded. Dispatch later sorts the records
 * and tells both parties of each. Until then the parties are held as handles, since earlier
 * callbacks may have destroyed them.
 */
#include "engine/physics2d/detail/ContactTracker2D.h"

#include <algorithm>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/BehaviourCallbacks.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/Body2D.h"

namespace engine::detail {

ContactTracker2D::Side ContactTracker2D::SideOf(const b2Fixture* fixture) {
    const Body2D* body = Body2D::Of(fixture->GetBody());
    Side s;
    s.gameObject = body->gameObject;
    s.collider = ColliderOf(fixture);
    s.rigidbody = body->rigidbody;
    // Taken at the begin because the solver can change the velocity before Dispatch reads it.
    s.velocity = FromB2(fixture->GetBody()->GetLinearVelocity());
    return s;
}

void ContactTracker2D::BeginContact(b2Contact* contact) {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    const Body2D* ba = Body2D::Of(fa->GetBody());
    const Body2D* bb = Body2D::Of(fb->GetBody());
    if (!ba || !bb || ba == bb) return;
    // Box2D may give the pair either way round, so the lower order goes first: orders 7 and 3 make
    // key {3, 7}, and side a comes from fixture B.
    bool swap = bb->order < ba->order;
    Key key{swap ? bb->order : ba->order, swap ? ba->order : bb->order};
    if (fa->IsSensor() || fb->IsSensor()) {
        Begin& e = triggerBegins_.emplace_back();
        e.key = key;
        e.a = SideOf(swap ? fb : fa);
        e.b = SideOf(swap ? fa : fb);
        e.colliderLo = e.a.collider->GetInstanceID();
        e.colliderHi = e.b.collider->GetInstanceID();
        return;
    }
    // A new key starts at 0, so the first solid fixture pair goes on and leaves 1; a second pair
    // finds 1, raises it to 2 and records nothing.
    if (touching_[key]++ > 0) return;
    Begin& e = contactBegins_.emplace_back();
    e.key = key;
    e.a = SideOf(swap ? fb : fa);
    e.b = SideOf(swap ? fa : fb);
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    int points = contact->GetManifold()->pointCount;
    b2Vec2 p(0.0f, 0.0f);
    for (int i = 0; i < points; ++i) p += m.points[i];
    // The contact point is the mean of the manifold's points: (1, 0) and (3, 0) give (2, 0).
    // Without points it stays at its default and the division by zero is avoided.
    if (points > 0) e.point = FromB2(p) * (1.0f / static_cast<float>(points));
}

void ContactTracker2D::EndContact(b2Contact* contact) {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    // Sensor pairs were never counted in BeginContact, so counting them down here would end a
    // solid contact too early.
    if (fa->IsSensor() || fb->IsSensor()) return;
    const Body2D* ba = Body2D::Of(fa->GetBody());
    const Body2D* bb = Body2D::Of(fb->GetBody());
    if (!ba || !bb || ba == bb) return;
    Key key{std::min(ba->order, bb->order), std::max(ba->order, bb->order)};
    auto it = touching_.find(key);
    if (it == touching_.end()) return;
    // From 2 the count drops to 1 and the bodies still touch. At 0 the entry goes, so the next
    // touch is recorded as new and touchingPairs leaves the pair out.
    if (--it->second <= 0) touching_.erase(it);
}

void ContactTracker2D::Dispatch() {
    if (contactBegins_.empty() && triggerBegins_.empty()) return;
    // a body pair that touched, parted and touched again within one step is told once
    auto byKey = [](const Begin& x, const Begin& y) { return x.key < y.key; };
    // Sorting puts equal keys side by side, as unique needs. Being stable, it leaves the earliest
    // begin first, and that one's point and velocities are kept.
    std::stable_sort(contactBegins_.begin(), contactBegins_.end(), byKey);
    contactBegins_.erase(std::unique(contactBegins_.begin(), contactBegins_.end(),
                                     [](const Begin& x, const Begin& y) { return x.key == y.key; }),
                         contactBegins_.end());
    std::stable_sort(triggerBegins_.begin(), triggerBegins_.end(), [](const Begin& x, const Begin& y) {
        // Trigger begins are not merged per body pair, so one pair can have several; the collider
        // ids give those a fixed order.
        if (!(x.key == y.key)) return x.key < y.key;
        if (x.colliderLo != y.colliderLo) return x.colliderLo < y.colliderLo;
        return x.colliderHi < y.colliderHi;
    });
    // callbacks may change fixtures, which reports to this listener: work on a copy
    dispatching_.swap(contactBegins_);
    contactBegins_.clear();
    for (const Begin& e : dispatching_) {
        DeliverContact(e.a, e.b, e.point);
        DeliverContact(e.b, e.a, e.point);
    }
    dispatching_.clear();
    dispatching_.swap(triggerBegins_);
    triggerBegins_.clear();
    for (const Begin& e : dispatching_) {
        DeliverTrigger(e.a, e.b);
        DeliverTrigger(e.b, e.a);
    }
    dispatching_.clear();
}

void ContactTracker2D::DeliverContact(const Side& receiver, const Side& other, Vector2 point) {
    CallBehaviours(
        "OnCollisionEnter2D", receiver.gameObject, receivers_, [&] { return other.gameObject && other.collider; },
        [&](Behaviour& b) {
            GameObject* o = other.gameObject.get();
            Collision2D collision;
            collision.collider = other.collider.get();
            collision.rigidbody = other.rigidbody.get();
            collision.gameObject = o;
            collision.transform = o->transform();
            collision.contactPoint = point;
            // Seen from the receiver: at (2, 0) against an other at (-1, 0) it gets (-3, 0), and
            // the mirrored call gets (3, 0).
            collision.relativeVelocity = other.velocity - receiver.velocity;
            b.OnCollisionEnter2D(collision);
        });
}

void ContactTracker2D::DeliverTrigger(const Side& receiver, const Side& other) {
    CallBehaviours(
        "OnTriggerEnter2D", receiver.gameObject, receivers_, [&] { return other.gameObject && other.collider; },
        [&](Behaviour& b) { b.OnTriggerEnter2D(*other.collider); });
}

}  // namespace engine::detail
