#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include <btBulletCollisionCommon.h>

#include "engine/math/Vector3.h"
#include "engine/physics/detail/QueryFilter.h"
#include "engine/physics/detail/QueryScratch.h"

namespace engine {

class Collider;
class PhysicsWorld;

namespace detail {

/// The sphere overlap test shared by Physics::OverlapSphereNonAlloc, the start of a sphere cast
/// and SphereOverlapProbe, so that all three answer the same colliders for the same sphere.

/// Radii below this are queried at this radius (Bullet needs a sphere with a size).
inline constexpr float kMinQueryRadius = 1e-4f;
/// Shapes that just touch count as overlapping, against round-off in the distance solvers.
inline constexpr float kTouchSlop = 1e-4f;

/// Adds each accepted collider touching the scratch probe (at most once per query) to the
/// scratch candidates, with distance 0.
class OverlapCallback : public FilteredCallback<btCollisionWorld::ContactResultCallback> {
public:
    OverlapCallback(const QueryFilter& filter, QueryScratch& scratch)
        : FilteredCallback(filter), scratch_(scratch) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override;

private:
    QueryScratch& scratch_;
};

/// Places the scratch probe as the sphere, without testing anything.
void PlaceSphere(QueryScratch& scratch, Vector3 center, float radius);
/// Places the probe sphere and gives its broadphase box, as contactTest computes it.
void SphereBounds(QueryScratch& scratch, Vector3 center, float radius, btVector3& min,
                  btVector3& max);
/// Collects the colliders overlapping a sphere into the scratch candidates.
void CollectOverlaps(PhysicsWorld& world, QueryScratch& scratch, Vector3 center, float radius,
                     const QueryFilter& filter);
/// Writes the scratch candidates in creation order, at most `maxResults`, and returns the count:
/// a capped answer then does not depend on the broadphase's history.
int TakeOverlaps(QueryScratch& scratch, Collider** results, int maxResults);

}  // namespace detail
}  // namespace engine
