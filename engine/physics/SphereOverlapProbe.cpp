#include "engine/physics/SphereOverlapProbe.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/OverlapQuery.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/QueryFilter.h"
#include "engine/physics/detail/QueryScratch.h"

namespace engine {

using detail::PhysicsBody;
using detail::QueryFilter;
using detail::QueryScratch;

namespace {

// objects in the world from which a probe walks the broadphase trees instead of every object
constexpr int kWalkTreesFrom = 64;
// leaves expected within the largest radius from which the walks grow with the search: in the
// arena a search at 50 bots expects about 2 (one walk is cheaper), at 200 about 7
constexpr double kGrowWalksFrom = 4.0;

/// The leaves a box would meet if the broadphase's leaves were spread evenly over the box that
/// holds them all: a cheap measure of how crowded the box is.
double ExpectedLeaves(const btDbvtBroadphase& broadphase, const btVector3& min,
                      const btVector3& max) {
    const btDbvt* sets[] = {&broadphase.m_sets[0], &broadphase.m_sets[1]};
    btDbvtVolume all;
    int leaves = 0;
    for (const btDbvt* set : sets) {
        if (!set->m_root) continue;
        if (leaves == 0)
            all = set->m_root->volume;
        else
            Merge(all, set->m_root->volume, all);
        leaves += set->m_leaves;
    }
    if (leaves == 0) return 0.0;
    double share = 1.0;
    for (int i = 0; i < 3; ++i) {
        const double extent = all.Maxs()[i] - all.Mins()[i];
        const double overlap = std::min(max[i], all.Maxs()[i]) - std::max(min[i], all.Mins()[i]);
        if (overlap < 0.0) return 0.0;
        if (extent > 0.0) share *= std::min(1.0, overlap / extent);
    }
    return leaves * share;
}

/// Lists the broadphase leaves it is handed that the filter accepts (never the probe itself):
/// what contactTest's broadphase pass would hand to the narrow phase for the same box.
struct Gather : btBroadphaseAabbCallback {
    Gather(const QueryFilter& f, QueryScratch& s, size_t& v) : filter(f), scratch(s), visits(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
        ++visits;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o != &scratch.probe && filter.Accepts(o))
            scratch.broad.push_back({o, static_cast<const btDbvtProxy*>(proxy)->leaf});
        return true;
    }
    const QueryFilter& filter;
    QueryScratch& scratch;
    size_t& visits;
};

}  // namespace

SphereOverlapProbe::SphereOverlapProbe(Vector3 center, float maxRadius, int layerMask,
                                       QueryTriggerInteraction queryTriggers)
    : world_(PhysicsWorld::Get()), center_(center), maxRadius_(maxRadius), layerMask_(layerMask) {
    world_.PrepareQuery();
    QueryFilter filter = QueryFilter::Make(layerMask, queryTriggers, world_);
    hitTriggers_ = filter.hitTriggers;
    QueryScratch& scratch = world_.queryScratch();
    scratch.broad.clear();
    if (!(maxRadius >= 0.0f)) return;
    btVector3 min, max;
    detail::SphereBounds(scratch, center, maxRadius, min, max);
    const btCollisionObjectArray& objects = world_.bullet().getCollisionObjectArray();
    if (objects.size() > kWalkTreesFrom) {
        // a crowded box: the trees are walked as the search widens (see OverlapExcept); else
        // once, here, for the largest radius
        auto* broadphase = static_cast<btDbvtBroadphase*>(world_.bullet().getBroadphase());
        if (ExpectedLeaves(*broadphase, min, max) >= kGrowWalksFrom) {
            growWalks_ = true;
            return;
        }
        Gather gather(filter, scratch, visits_);
        broadphase->aabbTest(min, max, gather);
        return;
    }
    // a small world: reading every object's leaf once is cheaper than walking both trees, and
    // finds the same leaves (those whose box meets the query's box at the largest radius; their
    // order does not matter, the answers are put in creation order)
    Gather gather(filter, scratch, visits_);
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
    QueryFilter filter;
    filter.layerMask = static_cast<uint32_t>(layerMask_);
    filter.hitTriggers = hitTriggers_;
    if (growWalks_ && radius > walked_) {
        // the leaves of a box that grows with the search, doubling and then the largest radius:
        // a search that answers early looks only near its centre, however crowded the rest of
        // the largest radius is, and one that goes far walks the trees a few times, not at every
        // radius (each radius below still tests only the leaves its own box meets)
        float next = std::max(radius, 2.0f * walked_);
        if (next > 0.5f * maxRadius_) next = maxRadius_;
        walked_ = next;
        scratch.broad.clear();
        btVector3 min, max;
        detail::SphereBounds(scratch, center_, walked_, min, max);
        Gather gather(filter, scratch, visits_);
        world_.bullet().getBroadphase()->aabbTest(min, max, gather);
        nearestKnown_ = false;
    }
    // a shape lies inside its leaf's box, and the narrow phase never answers a touch farther
    // than the slop: a box the sphere misses by more than that (with room for rounding) holds
    // nothing the contact test would report, so the test is not run for it
    const btVector3 c = detail::ToBt(center_);
    const btScalar reach =
        std::max(radius, detail::kMinQueryRadius) + detail::kTouchSlop + btScalar(0.01);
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
        visits_ += scratch.broad.size();
        for (const QueryScratch::BroadCandidate& k : scratch.broad)
            if (!(ignore && PhysicsBody::Of(k.object)->gameObject == ignore))
                nearest2_ = std::min(nearest2_, boxDistance2(k));
        nearestIgnore_ = ignore;
        nearestKnown_ = true;
    }
    // nothing but the ignored body within reach: nothing to answer at this radius
    if (nearest2_ > reach2) return 0;
    scratch.Begin();
    btVector3 min, max;
    detail::SphereBounds(scratch, center_, radius, min, max);
    // a leaf outside the sphere's box is never handed to the narrow phase by contactTest either
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    detail::OverlapCallback callback(filter, scratch);
    btDiscreteDynamicsWorld& bullet = world_.bullet();
    btCollisionObject* ignored = nullptr;  // one body per object, so at most one
    visits_ += scratch.broad.size();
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
    return DropBody(ignore, results, detail::TakeOverlaps(scratch, results, maxResults));
}

}  // namespace engine
