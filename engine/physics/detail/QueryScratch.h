#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::detail {

/// Storage reused by every query of one world, so that queries allocate nothing once warm.
struct QueryScratch {
    struct Candidate {
        Collider* collider = nullptr;
        float distance = 0.0f;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
    };

    /// An object a SphereOverlapProbe may test, with its broadphase leaf.
    struct BroadCandidate {
        btCollisionObject* object = nullptr;
        const btDbvtNode* leaf = nullptr;
    };

    btSphereShape sphere{0.5f};
    btCollisionObject probe;
    std::vector<Candidate> candidates;
    std::vector<BroadCandidate> broad;  ///< the running SphereOverlapProbe's objects
    uint64_t stamp = 0;

    /// Starts a query: no collider counts as reported yet.
    void Begin() {
        ++stamp;
        candidates.clear();
    }
    /// True the first time a collider is reported in the current query.
    bool Mark(Collider* c) {
        if (c->queryStamp_ == stamp) return false;
        c->queryStamp_ = stamp;
        return true;
    }
};

}  // namespace engine::detail
