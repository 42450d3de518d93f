/*
 * Answers overlap, sphere-sweep and ray queries against the Bullet world and passes settings on to
 * PhysicsWorld. A query checks its arguments, builds a QueryFilter and maps what Bullet reports
 * back to Collider components. The sphere queries gather candidates in a scratch buffer borrowed
 * from the world, so each has to call Begin first and finish before another one starts. Ray
 * queries keep their single nearest hit in the callback object instead. RaycastAsStepped is the
 * one query that doesn't call PrepareQuery first.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/OverlapQuery.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/QueryFilter.h"
#include "engine/physics/detail/QueryScratch.h"

namespace engine {

using detail::FilteredCallback;
using detail::QueryFilter;
using detail::QueryScratch;

namespace {

// Bullet casts need finite end points; beyond this an arena-sized scene has nothing to hit
constexpr float kMaxCastDistance = 1e5f;

// Collects each collider the moving sphere meets once, with its nearest hit, in the order Bullet
// reports them; sorting is left to the caller.
class SweepCallback : public FilteredCallback<btCollisionWorld::ConvexResultCallback> {
public:
    SweepCallback(const QueryFilter& filter, QueryScratch& scratch, float length)
        : FilteredCallback(filter), scratch_(scratch), length_(length) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex. Without shape
        // info the body has a single shape, taken as child 0.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = detail::ColliderOf(r.m_hitCollisionObject, child);
        if (!c) return r.m_hitFraction;
        // The fraction runs from 0 to 1 along the sweep: 0.25 of a length of 40 is a distance of
        // 10.
        float distance = r.m_hitFraction * length_;
        btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Colliders already overlapped at the start are marked before the sweep. One recorded at
        // distance 0 keeps that entry, as no hit can be nearer.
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
    QueryScratch& scratch_;
    // Has to equal the distance between the sweep's end points, or the reported distances are
    // scaled wrongly.
    float length_;
};

// Keeps the nearest hit only: each accepted hit lowers m_closestHitFraction, Bullet then passes
// over what lies farther, and so the last hit stored is the nearest.
class RayCallback : public FilteredCallback<btCollisionWorld::RayResultCallback> {
public:
    explicit RayCallback(const QueryFilter& filter) : FilteredCallback(filter) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = detail::ColliderOf(r.m_collisionObject, child);
        // Returning the unchanged fraction lets the ray go on past an object that has no collider.
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // Bullet may give the normal in the hit object's own axes; the basis then turns it into
        // world space.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    // Still null after the test when nothing was hit, which is how RayTest tells a miss.
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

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
    // Layers outside 0..31 never collide in the matrix, so they read as ignored here.
    return !PhysicsWorld::Get().layerCollisionMatrix().Collides(layerA, layerB);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults,
                                   int layerMask, QueryTriggerInteraction queryTriggers) {
    // A radius of 0 is accepted; only a negative one gives no results.
    if (!results || maxResults <= 0 || radius < 0.0f) return 0;
    PhysicsWorld& world = PhysicsWorld::Get();
    // Lets the world take up pending collider changes, such as a reparented object, before
    // anything is collected.
    world.PrepareQuery();
    QueryScratch& scratch = world.queryScratch();
    scratch.Begin();
    QueryFilter filter = QueryFilter::Make(layerMask, queryTriggers, world);
    detail::CollectOverlaps(world, scratch, center, radius, filter);
    return detail::TakeOverlaps(scratch, results, maxResults);
}

// Combines the colliders touched at the origin with those met along the way and writes the nearest
// maxResults of them. Entries of results past the returned count are left as they were.
int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                RaycastHit* results, int maxResults, float maxDistance,
                                int layerMask, QueryTriggerInteraction queryTriggers) {
    if (!results || maxResults <= 0 || radius < 0.0f) return 0;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareQuery();
    QueryScratch& scratch = world.queryScratch();
    scratch.Begin();
    QueryFilter filter = QueryFilter::Make(layerMask, queryTriggers, world);
    Vector3 dir = direction.normalized();
    detail::CollectOverlaps(world, scratch, origin, radius, filter);
    // An overlap at the start has no surface that was hit, so its normal is set against the cast
    // direction. This has to precede the sweep, whose candidates bring normals of their own.
    for (auto& k : scratch.candidates) k.normal = detail::ToBt(-dir);
    // With a zero direction or no distance to travel, the start overlaps alone are the result.
    if (dir.sqrMagnitude() > 0.0f && maxDistance > 0.0f) {
        // An infinite maxDistance becomes 100000, while 30 stays 30.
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
                  // Breaks ties, such as several start overlaps, by ID; std::sort alone promises
                  // no order for equal elements.
                  return a.collider->GetInstanceID() < b.collider->GetInstanceID();
              });
    // Cutting after the sort keeps the nearest ones: with five found and room for three, the two
    // farthest are dropped.
    int count = std::min(maxResults, static_cast<int>(found.size()));
    for (int i = 0; i < count; ++i) {
        const auto& k = found[static_cast<size_t>(i)];
        // start overlaps have no meaningful point
        Vector3 point = k.distance > 0.0f ? detail::FromBt(k.point) : Vector3::zero();
        FillHit(results[i], k.collider, point, detail::FromBt(k.normal), k.distance);
    }
    return count;
}

namespace {

// Expects a nonzero direction and a positive maxDistance, which both callers check. On a miss
// `hit` is left unchanged.
bool RayTest(PhysicsWorld& world, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             int layerMask, QueryTriggerInteraction queryTriggers) {
    Vector3 dir = direction.normalized();
    QueryFilter filter = QueryFilter::Make(layerMask, queryTriggers, world);
    float length = std::min(maxDistance, kMaxCastDistance);
    btVector3 from = detail::ToBt(origin);
    btVector3 to = detail::ToBt(origin + dir * length);
    RayCallback callback(filter);
    world.bullet().rayTest(from, to, callback);
    if (!callback.collider) return false;
    // The fraction refers to the clamped length, not to maxDistance: with an infinite maxDistance,
    // a fraction of 0.0002 means 20 units.
    float distance = callback.m_closestHitFraction * length;
    FillHit(hit, callback.collider, origin + dir * distance, detail::FromBt(callback.normal),
            distance);
    return true;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggers) {
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (direction.normalized().sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareQuery();
    return RayTest(world, origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

// Sees the bodies as the Bullet world holds them at the moment. Changes that PrepareQuery would
// take up first don't affect the result, so use Raycast where they matter.
bool Physics::RaycastAsStepped(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                               int layerMask, QueryTriggerInteraction queryTriggers) {
    if (direction.normalized().sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    return RayTest(PhysicsWorld::Get(), origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

}  // namespace engine
