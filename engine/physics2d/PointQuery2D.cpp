/*
 * Finds the collider at a point by letting Box2D's tree pick candidate fixtures near it, then
 * testing each one's layer and exact shape in a callback that keeps a single winner.
 */
#include <box2d/box2d.h>

#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/detail/Body2D.h"

namespace engine {

namespace {

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, int layerMask) : point_(point), mask_(layerMask) {}
    bool ReportFixture(b2Fixture* fixture) override {
        const detail::Body2D* body = detail::Body2D::Of(fixture->GetBody());
        // Bit n of the mask admits layer n, so mask 9 lets layers 0 and 3 through. TestPoint is
        // needed because the tree matches boxes, which can reach beyond the shapes.
        if (!body || !(mask_ & (1 << body->layer)) || !fixture->TestPoint(point_)) return true;
        Collider2D* collider = detail::ColliderOf(fixture);
        // the broad phase answers in its tree's order; the earliest made object wins instead
        if (collider && (!best_ || body->order < bestOrder_)) {
            best_ = collider;
            bestOrder_ = body->order;
        }
        // False would end the query here, before a fixture of an earlier made object could be
        // seen.
        return true;
    }
    Collider2D* best() const { return best_; }

private:
    b2Vec2 point_;
    int mask_;
    Collider2D* best_ = nullptr;
    uint64_t bestOrder_ = 0;
};

}  // namespace

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, int layerMask) const {
    if (!world_) return nullptr;
    const b2Vec2 p = detail::ToB2(point);
    PointQuery query(p, layerMask);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&query, box);
    return query.best();
}

}  // namespace engine
