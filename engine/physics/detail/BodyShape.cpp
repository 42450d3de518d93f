/*
 * Turns a body's colliders into the single Bullet collision shape its object uses, and tells when
 * that shape no longer fits the hierarchy. BuildShape picks the colliders that count, records
 * their geometry and poses in parallel arrays and has MakeShape build a Bullet shape for each.
 * PartsMoved recomputes the poses with RelativePose and compares them with the recorded ones, so
 * its answer refers to the last build.
 */
#include "engine/physics/detail/BodyShape.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/platform/Log.h"

namespace engine::detail {

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    switch (g.shape) {
        case ColliderGeometry::Shape::Box: {
            btVector3 half(std::max(g.halfExtents.x, kMinShapeExtent),
                           std::max(g.halfExtents.y, kMinShapeExtent),
                           std::max(g.halfExtents.z, kMinShapeExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // the margin lies inside the box; it must not exceed a thin box's half thickness
            btScalar thinnest = std::min({half.x(), half.y(), half.z()});
            // Half extents of 0.5 keep the margin at 0.04; a half thickness of 0.01 lowers it to
            // 0.005.
            box->setMargin(std::min(btScalar(0.04), thinnest * btScalar(0.5)));
            return box;
        }
        case ColliderGeometry::Shape::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinShapeExtent));
        case ColliderGeometry::Shape::Capsule: {
            btScalar r = std::max(g.radius, kMinShapeExtent);
            // Bullet measures a capsule's height between the cap centres: radius 0.5 and
            // halfSegment 0.5 give h = 1 and a total length of 2.
            btScalar h = 2.0f * g.halfSegment;
            if (g.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (g.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

bool RelativePose(const Transform* t, const Transform* top, PartPose& out) {
    Vector3 p = t->localPosition();
    Quaternion r = t->localRotation();
    Vector3 s = t->localScale();
    for (const Transform* u = t->parent(); u != top; u = u->parent()) {
        // The walk went past the root without meeting `top`; `out` keeps what the caller had in
        // it.
        if (!u) return false;
        // Each step carries the point into the next parent's frame: scale, rotate, then translate.
        // Under an unrotated parent at (0, 2, 0) with scale 2, (1, 0, 0) becomes (2, 2, 0).
        p = u->localPosition() + u->localRotation() * Vector3::Scale(u->localScale(), p);
        r = u->localRotation() * r;
        s = Vector3::Scale(u->localScale(), s);
    }
    out.position = p;
    out.rotation = r;
    out.scale = s;
    return true;
}

bool PartsMoved(const PhysicsBody& b) {
    for (size_t i = 0; i < b.shapeColliders.size(); ++i) {
        const Collider* c = b.shapeColliders[i];
        // Colliders on the body's own object were recorded with a default pose, so there is
        // nothing to compare.
        if (!c || c->gameObject() == b.gameObject) continue;
        PartPose now;
        const PartPose& was = b.partPoses[i];
        if (!RelativePose(c->transform(), b.transform, now) ||
            !SameBits(now.position, was.position) || !SameBits(now.rotation, was.rotation) ||
            !SameBits(now.scale, was.scale))
            return true;
    }
    return false;
}

void BuildShape(PhysicsBody& b, btCollisionShape& empty) {
    b.shapeDirty = false;
    // the old shapes stay alive until the object holds the new one
    std::vector<std::unique_ptr<btCollisionShape>> old;
    old.swap(b.shapes);
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);

    Vector3 scale = b.transform->lossyScale();
    b.lastScale = scale;
    b.shapeColliders.clear();
    // One solid collider is enough to leave the triggers out; they form the shape only when there
    // is no solid one.
    bool anySolid = std::any_of(b.colliders.begin(), b.colliders.end(),
                                [](Collider* c) { return !c->isTrigger(); });
    for (Collider* c : b.colliders)
        if (!anySolid || !c->isTrigger()) b.shapeColliders.push_back(c);
    if (b.shapeColliders.size() < b.colliders.size())
        Log::Warning("'" + b.gameObject->name() +
                     "': a trigger collider beside solid colliders in one body is not simulated");
    b.trigger = !anySolid && !b.shapeColliders.empty();

    b.shapeGeometry.clear();
    b.partPoses.clear();
    b.hasChildParts = false;
    for (Collider* c : b.shapeColliders) {
        PartPose pose;
        if (c->gameObject() == b.gameObject) {
            b.shapeGeometry.push_back(c->Geometry(scale));
        } else {
            // a compound child: it takes its own object's scale and pose under the body's object
            RelativePose(c->transform(), b.transform, pose);
            b.shapeGeometry.push_back(c->Geometry(c->transform()->lossyScale()));
            b.hasChildParts = true;
        }
        b.partPoses.push_back(pose);
    }

    btCollisionShape* root = &empty;
    // A plain shape has no child transform, so its centre goes into shapeOffset; compound children
    // carry their centres themselves and the offset stays zero.
    b.shapeOffset = Vector3::zero();
    if (b.shapeColliders.size() == 1 && !b.hasChildParts) {
        const ColliderGeometry& g = b.shapeGeometry.front();
        b.shapes.push_back(MakeShape(g));
        root = b.shapes.back().get();
        b.shapeOffset = g.center;
    } else if (!b.shapeColliders.empty()) {
        b.compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(b.shapeColliders.size()));
        // Children are added in shapeColliders order, so that a child index from Bullet finds its
        // collider in that list.
        for (size_t i = 0; i < b.shapeColliders.size(); ++i) {
            const ColliderGeometry& g = b.shapeGeometry[i];
            const PartPose& pose = b.partPoses[i];
            b.shapes.push_back(MakeShape(g));
            // The pose position is unscaled and takes the body's scale here; the centre is only
            // rotated, as Geometry was already given a scale. Scale 2, position (1, 0, 0) and
            // centre (0, 0.5, 0) without rotation give (2, 0.5, 0).
            Vector3 origin = Vector3::Scale(scale, pose.position) + pose.rotation * g.center;
            b.compound->addChildShape(btTransform(ToBt(pose.rotation), ToBt(origin)),
                                      b.shapes.back().get());
        }
        root = b.compound.get();
    }

    const PhysicMaterial fallback;
    const PhysicMaterial* material = &fallback;
    if (!b.shapeColliders.empty() && b.shapeColliders.front()->material())
        material = b.shapeColliders.front()->material().get();
    b.friction = material->friction;
    b.bounciness = material->bounciness;
    b.frictionCombine = material->frictionCombine;
    b.bounceCombine = material->bounceCombine;
    b.object->setCollisionShape(root);
}

}  // namespace engine::detail
