#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include <btBulletCollisionCommon.h>

#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/detail/PhysicsBody.h"

namespace engine::detail {

/// What a scene query may see: bodies that take part in contacts, on an active object, whose
/// object's current layer is in the mask (a layer change shows at once), and triggers only when
/// asked for.
struct QueryFilter {
    uint32_t layerMask = ~0u;
    bool hitTriggers = true;

    bool Accepts(const btCollisionObject* o) const {
        const PhysicsBody* b = PhysicsBody::Of(o);
        if (!b || !b->collides || !b->gameObject->activeInHierarchy()) return false;
        if (((layerMask >> b->gameObject->layer()) & 1u) == 0) return false;
        return hitTriggers || !b->trigger;
    }

    /// The filter of a query's mask and trigger choice; UseGlobal reads the world's setting.
    static QueryFilter Make(int layerMask, QueryTriggerInteraction q, const PhysicsWorld& world) {
        QueryFilter f;
        f.layerMask = static_cast<uint32_t>(layerMask);
        f.hitTriggers = q == QueryTriggerInteraction::UseGlobal
                            ? world.queriesHitTriggers()
                            : q == QueryTriggerInteraction::Collide;
        return f;
    }
};

/// A Bullet query callback that hands the narrow phase only what the filter accepts (in place
/// of Bullet's group and mask test). `Callback` is one of btCollisionWorld's result callbacks.
template <class Callback>
class FilteredCallback : public Callback {
public:
    explicit FilteredCallback(const QueryFilter& filter) : filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

protected:
    const QueryFilter& filter_;
};

/// The collider of a body's shape a query hit: by compound child index, the only one otherwise.
/// Null when the body has no shape collider there (a slot emptied before its rebuild).
inline Collider* ColliderOf(const btCollisionObject* o, int child) {
    const PhysicsBody* b = PhysicsBody::Of(o);
    if (!b || b->shapeColliders.empty()) return nullptr;
    size_t i = b->shapeColliders.size() > 1 && child >= 0 ? static_cast<size_t>(child) : 0;
    return i < b->shapeColliders.size() ? b->shapeColliders[i] : nullptr;
}

}  // namespace engine::detail
