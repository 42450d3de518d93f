/*
 * Finds the colliders overlapping a sphere by moving a reusable probe object and running Bullet's
 * contact test on it. CollectOverlaps fills the scratch candidates through OverlapCallback, and
 * TakeOverlaps then sorts them and copies them out.
 */
#include "engine/physics/detail/OverlapQuery.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {

btScalar OverlapCallback::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                                          int, int index0, const btCollisionObjectWrapper* w1, int,
                                          int index1) {
    // Bullet can also report points where a gap remains; those beyond the slop are no overlap.
    if (cp.getDistance() > kTouchSlop) return 0;
    // the probe may arrive as either wrapper
    bool probeFirst = w0->getCollisionObject() == &scratch_.probe;
    Collider* c = probeFirst ? ColliderOf(w1->getCollisionObject(), index1)
                             : ColliderOf(w0->getCollisionObject(), index0);
    // One collider can yield several contact points; Mark lets only the first add it.
    if (c && scratch_.Mark(c))
        scratch_.candidates.push_back({c, 0.0f, btVector3(0, 0, 0), btVector3(0, 0, 0)});
    return 0;
}

void PlaceSphere(QueryScratch& scratch, Vector3 center, float radius) {
    scratch.sphere.setUnscaledRadius(std::max(radius, kMinQueryRadius));
    scratch.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
}

void SphereBounds(QueryScratch& scratch, Vector3 center, float radius, btVector3& min,
                  btVector3& max) {
    PlaceSphere(scratch, center, radius);
    scratch.sphere.getAabb(scratch.probe.getWorldTransform(), min, max);
}

void CollectOverlaps(PhysicsWorld& world, QueryScratch& scratch, Vector3 center, float radius,
                     const QueryFilter& filter) {
    PlaceSphere(scratch, center, radius);
    // Candidates are only appended here, so the scratch must be reset before a new query.
    OverlapCallback callback(filter, scratch);
    world.bullet().contactTest(&scratch.probe, callback);
}

int TakeOverlaps(QueryScratch& scratch, Collider** results, int maxResults) {
    auto& found = scratch.candidates;
    // Sorting comes before the cap: ids 7, 3 and 5 with room for two give 3 and 5, whatever order
    // Bullet found them in.
    std::sort(found.begin(), found.end(),
              [](const QueryScratch::Candidate& a, const QueryScratch::Candidate& b) {
                  return a.collider->GetInstanceID() < b.collider->GetInstanceID();
              });
    int count = std::min(maxResults, static_cast<int>(found.size()));
    for (int i = 0; i < count; ++i) results[i] = found[static_cast<size_t>(i)].collider;
    return count;
}

}  // namespace engine::detail
