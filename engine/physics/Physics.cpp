#include "engine/physics/Physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereOverlapProbe.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/QueryScratch.h"

namespace engine {

using detail::PhysicsBody;
using detail::QueryScratch;

namespace {

constexpr float kMinRadius = 1e-4f;
// Bullet casts need finite end points; beyond this an arena-sized scene has nothing to hit
constexpr float kMaxCastDistance = 1e5f;
// shapes that just touch count as overlapping, against round-off in the distance solvers
constexpr float kTouchSlop = 1e-4f;
// objects in the world from which a probe walks the broadphase trees instead of every object
constexpr int kWalkTreesFrom = 64;

struct Filter {
    uint32_t layerMask = ~0u;
    bool hitTriggers = true;

    bool Accepts(const btCollisionObject* o) const {
        const PhysicsBody* b = PhysicsBody::Of(o);
        if (!b || !b->collides || !b->gameObject->activeInHierarchy()) return false;
        // the object's current layer: a layer change is visible to queries at once
        if (((layerMask >> b->gameObject->layer()) & 1u) == 0) return false;
        return hitTriggers || !b->trigger;
    }
};

Filter MakeFilter(int layerMask, QueryTriggerInteraction q, const PhysicsWorld& world) {
    Filter f;
    f.layerMask = static_cast<uint32_t>(layerMask);
    f.hitTriggers = q == QueryTriggerInteraction::UseGlobal ? world.queriesHitTriggers()
                                                            : q == QueryTriggerInteraction::Collide;
    return f;
}

Collider* ColliderOf(const btCollisionObject* o, int child) {
    const PhysicsBody* b = PhysicsBody::Of(o);
    if (!b || b->shapeColliders.empty()) return nullptr;
    size_t i = b->shapeColliders.size() > 1 && child >= 0 ? static_cast<size_t>(child) : 0;
    return i < b->shapeColliders.size() ? b->shapeColliders[i] : nullptr;
}

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const Filter& filter, QueryScratch& scratch)
        : filter_(filter), scratch_(scratch) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > kTouchSlop) return 0;
        // the probe may arrive as either wrapper
        bool probeFirst = w0->getCollisionObject() == &scratch_.probe;
        Collider* c = probeFirst ? ColliderOf(w1->getCollisionObject(), index1)
                                 : ColliderOf(w0->getCollisionObject(), index0);
        if (c && scratch_.Mark(c))
            scratch_.candidates.push_back({c, 0.0f, btVector3(0, 0, 0), btVector3(0, 0, 0)});
        return 0;
    }

private:
    const Filter& filter_;
    QueryScratch& scratch_;
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const Filter& filter, QueryScratch& scratch, float length)
        : filter_(filter), scratch_(scratch), length_(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = ColliderOf(r.m_hitCollisionObject, child);
        if (!c) return r.m_hitFraction;
        float distance = r.m_hitFraction * length_;
        btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (scratch_.Mark(c)) {
            scratch_.candidates.push_back({c, distance, r.m_hitPointLocal, normal});
        } else {
            // m_closestHitFraction stays 1, so every collider along the way is reported
            for (auto& k : scratch_.candidates)
                if (k.collider == c && distance < k.distance)
                    k = {c, distance, r.m_hitPointLocal, normal};
        }
        return r.m_hitFraction;
    }

private:
    const Filter& filter_;
    QueryScratch& scratch_;
    float length_;
};

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    explicit RayCallback(const Filter& filter) : filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const Filter& filter_;
};

/// Collects the colliders overlapping a sphere into the scratch candidates.
void CollectOverlaps(PhysicsWorld& world, QueryScratch& scratch, Vector3 center, float radius,
                     const Filter& filter) {
    scratch.sphere.setUnscaledRadius(std::max(radius, kMinRadius));
    scratch.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
    OverlapCallback callback(filter, scratch);
    world.bullet().contactTest(&scratch.probe, callback);
}

/// Places the probe sphere and gives its broadphase box, as contactTest computes it.
void SphereBounds(QueryScratch& scratch, Vector3 center, float radius, btVector3& min,
                  btVector3& max) {
    scratch.sphere.setUnscaledRadius(std::max(radius, kMinRadius));
    scratch.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
    scratch.sphere.getAabb(scratch.probe.getWorldTransform(), min, max);
}

/// The scratch candidates in creation order, so that the capped answer does not depend on the
/// broadphase's history.
int TakeOverlaps(QueryScratch& scratch, Collider** results, int maxResults) {
    auto& found = scratch.candidates;
    std::sort(found.begin(), found.end(),
              [](const QueryScratch::Candidate& a, const QueryScratch::Candidate& b) {
                  return a.collider->GetInstanceID() < b.collider->GetInstanceID();
              });
    int count = std::min(maxResults, static_cast<int>(found.size()));
    for (int i = 0; i < count; ++i) results[i] = found[static_cast<size_t>(i)].collider;
    return count;
}

void FillHit(RaycastHit& hit, Collider* c, Vector3 point, Vector3 normal, float distance) {
    hit.collider = c;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.rigidbody = c->attachedRigidbody();
    // the body's object when there is a body, as callers gather hits per body
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
}

}  // namespace

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::set_gravity(Vector3 value) {
    PhysicsWorld::Get().set_gravity(value);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}
void Physics::set_queriesHitTriggers(bool value) {
    PhysicsWorld::Get().set_queriesHitTriggers(value);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Get().layerCollisionMatrix().Collides(layerA, layerB);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults,
                                   int layerMask, QueryTriggerInteraction queryTriggers) {
    if (!results || maxResults <= 0 || radius < 0.0f) return 0;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareQuery();
    QueryScratch& scratch = world.queryScratch();
    scratch.Begin();
    Filter filter = MakeFilter(layerMask, queryTriggers, world);
    CollectOverlaps(world, scratch, center, radius, filter);
    return TakeOverlaps(scratch, results, maxResults);
}

SphereOverlapProbe::SphereOverlapProbe(Vector3 center, float maxRadius, int layerMask,
                                       QueryTriggerInteraction queryTriggers)
    : world_(PhysicsWorld::Get()), center_(center), maxRadius_(maxRadius), layerMask_(layerMask) {
    world_.PrepareQuery();
    Filter filter = MakeFilter(layerMask, queryTriggers, world_);
    hitTriggers_ = filter.hitTriggers;
    QueryScratch& scratch = world_.queryScratch();
    scratch.broad.clear();
    if (!(maxRadius >= 0.0f)) return;
    btVector3 min, max;
    SphereBounds(scratch, center, maxRadius, min, max);
    // what contactTest's broadphase pass would hand to the narrow phase at the largest radius
    struct Gather : btBroadphaseAabbCallback {
        Gather(const Filter& f, QueryScratch& s) : filter(f), scratch(s) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o != &scratch.probe && filter.Accepts(o))
                scratch.broad.push_back({o, static_cast<const btDbvtProxy*>(proxy)->leaf});
            return true;
        }
        const Filter& filter;
        QueryScratch& scratch;
    } gather(filter, scratch);
    // a small world: reading every object's leaf is cheaper than walking both trees, and finds
    // the same leaves (those whose box meets the query's box; their order does not matter, the
    // answers are put in creation order)
    const btCollisionObjectArray& objects = world_.bullet().getCollisionObjectArray();
    if (objects.size() > kWalkTreesFrom) {
        world_.bullet().getBroadphase()->aabbTest(min, max, gather);
        return;
    }
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        if (proxy && Intersect(proxy->leaf->volume, bounds)) gather.process(proxy);
    }
}

int SphereOverlapProbe::Overlap(float radius, Collider** results, int maxResults) {
    return OverlapExcept(radius, nullptr, results, maxResults);
}

namespace {

/// The object of the body a collider belongs to: its rigid body's object, else its own.
const GameObject* BodyObject(const Collider* c) {
    const Rigidbody* r = c->attachedRigidbody();
    return r ? r->gameObject() : c->gameObject();
}

/// Drops the colliders of `ignore`'s body from the first `count` results, keeping their order.
int DropBody(const GameObject* ignore, Collider** results, int count) {
    if (!ignore) return count;
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (BodyObject(results[i]) != ignore) results[kept++] = results[i];
    return kept;
}

}  // namespace

int SphereOverlapProbe::OverlapExcept(float radius, const GameObject* ignore, Collider** results,
                                      int maxResults) {
    if (!results || maxResults <= 0 || radius < 0.0f) return 0;
    if (!(radius <= maxRadius_)) {
        QueryTriggerInteraction q =
            hitTriggers_ ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
        int count =
            Physics::OverlapSphereNonAlloc(center_, radius, results, maxResults, layerMask_, q);
        return DropBody(ignore, results, count);
    }
    QueryScratch& scratch = world_.queryScratch();
    // a shape lies inside its leaf's box, and the narrow phase never answers a touch farther
    // than the slop: a box the sphere misses by more than that (with room for rounding) holds
    // nothing the contact test would report, so the test is not run for it
    const btVector3 c = detail::ToBt(center_);
    const btScalar reach = std::max(radius, kMinRadius) + kTouchSlop + btScalar(0.01);
    const btScalar reach2 = reach * reach;
    auto boxDistance2 = [&c](const QueryScratch::BroadCandidate& k) {
        btVector3 nearest = c;
        nearest.setMax(k.leaf->volume.Mins());
        nearest.setMin(k.leaf->volume.Maxs());
        return (nearest - c).length2();
    };
    auto reaches = [&boxDistance2, reach2](const QueryScratch::BroadCandidate& k) {
        return boxDistance2(k) <= reach2;
    };
    if (!nearestKnown_ || nearestIgnore_ != ignore) {
        nearest2_ = std::numeric_limits<float>::infinity();
        for (const QueryScratch::BroadCandidate& k : scratch.broad)
            if (!(ignore && PhysicsBody::Of(k.object)->gameObject == ignore))
                nearest2_ = std::min(nearest2_, boxDistance2(k));
        nearestIgnore_ = ignore;
        nearestKnown_ = true;
    }
    // nothing but the ignored body within reach: nothing to answer at this radius
    if (nearest2_ > reach2) return 0;
    scratch.Begin();
    Filter filter;
    filter.layerMask = static_cast<uint32_t>(layerMask_);
    filter.hitTriggers = hitTriggers_;
    btVector3 min, max;
    SphereBounds(scratch, center_, radius, min, max);
    // a leaf outside the sphere's box is never handed to the narrow phase by contactTest either
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    OverlapCallback callback(filter, scratch);
    btDiscreteDynamicsWorld& bullet = world_.bullet();
    btCollisionObject* ignored = nullptr;  // one body per object, so at most one
    for (const QueryScratch::BroadCandidate& k : scratch.broad) {
        if (!Intersect(k.leaf->volume, bounds)) continue;
        if (ignore && PhysicsBody::Of(k.object)->gameObject == ignore) {
            ignored = k.object;
            continue;
        }
        if (!reaches(k)) continue;
        bullet.contactPairTest(&scratch.probe, k.object, callback);
    }
    size_t found = scratch.candidates.size();
    if (found == 0) return 0;
    // the ignored body's colliders only matter where they could take places below the cap
    if (ignored &&
        found + PhysicsBody::Of(ignored)->shapeColliders.size() > static_cast<size_t>(maxResults))
        bullet.contactPairTest(&scratch.probe, ignored, callback);
    return DropBody(ignore, results, TakeOverlaps(scratch, results, maxResults));
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                RaycastHit* results, int maxResults, float maxDistance,
                                int layerMask, QueryTriggerInteraction queryTriggers) {
    if (!results || maxResults <= 0 || radius < 0.0f) return 0;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareQuery();
    QueryScratch& scratch = world.queryScratch();
    scratch.Begin();
    Filter filter = MakeFilter(layerMask, queryTriggers, world);
    Vector3 dir = direction.normalized();
    CollectOverlaps(world, scratch, origin, radius, filter);
    for (auto& k : scratch.candidates) k.normal = detail::ToBt(-dir);
    if (dir.sqrMagnitude() > 0.0f && maxDistance > 0.0f) {
        float length = std::min(maxDistance, kMaxCastDistance);
        btTransform from(btQuaternion::getIdentity(), detail::ToBt(origin));
        btTransform to(btQuaternion::getIdentity(), detail::ToBt(origin + dir * length));
        SweepCallback callback(filter, scratch, length);
        world.bullet().convexSweepTest(&scratch.sphere, from, to, callback);
    }
    auto& found = scratch.candidates;
    std::sort(found.begin(), found.end(),
              [](const QueryScratch::Candidate& a, const QueryScratch::Candidate& b) {
                  if (a.distance != b.distance) return a.distance < b.distance;
                  return a.collider->GetInstanceID() < b.collider->GetInstanceID();
              });
    int count = std::min(maxResults, static_cast<int>(found.size()));
    for (int i = 0; i < count; ++i) {
        const auto& k = found[static_cast<size_t>(i)];
        // start overlaps have no meaningful point
        Vector3 point = k.distance > 0.0f ? detail::FromBt(k.point) : Vector3::zero();
        FillHit(results[i], k.collider, point, detail::FromBt(k.normal), k.distance);
    }
    return count;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggers) {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareQuery();
    Filter filter = MakeFilter(layerMask, queryTriggers, world);
    float length = std::min(maxDistance, kMaxCastDistance);
    btVector3 from = detail::ToBt(origin);
    btVector3 to = detail::ToBt(origin + dir * length);
    RayCallback callback(filter);
    world.bullet().rayTest(from, to, callback);
    if (!callback.collider) return false;
    float distance = callback.m_closestHitFraction * length;
    FillHit(hit, callback.collider, origin + dir * distance, detail::FromBt(callback.normal),
            distance);
    return true;
}

}  // namespace engine
