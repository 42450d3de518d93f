#pragma once

#include <cstddef>

#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;

/// A run of sphere overlap queries around one centre with growing radii (a search that widens
/// until it finds something). Overlap(r) answers exactly what
/// Physics::OverlapSphereNonAlloc(center, r, ...) would with the same mask and triggers, but each
/// radius only tests the shapes whose broadphase boxes its sphere reaches. In a small world every
/// object's box is read once, at `maxRadius`; in a larger one the broadphase is walked once at
/// `maxRadius`, or, where that box is crowded, for a box that grows with the radii asked for, so
/// a search that answers early costs what lies near its centre, however crowded the rest is.
/// Valid while nothing in the physics scene changes (no step, move, layer or collider change
/// between the calls); one probe at a time, main thread only. Allocates nothing once warm.
class SphereOverlapProbe {
public:
    SphereOverlapProbe(Vector3 center, float maxRadius, int layerMask,
                       QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    SphereOverlapProbe(const SphereOverlapProbe&) = delete;
    SphereOverlapProbe& operator=(const SphereOverlapProbe&) = delete;

    /// Colliders overlapping the sphere of `radius` (at most maxRadius), at most `maxResults`,
    /// ordered by creation; returns the count.
    int Overlap(float radius, Collider** results, int maxResults);
    /// Overlap(radius, results, maxResults) without the colliders of the body of `ignore` (its
    /// rigid body's object, or the object of a static collider), which still count towards
    /// `maxResults` where they would have been answered. Null ignores nothing.
    int OverlapExcept(float radius, const GameObject* ignore, Collider** results, int maxResults);
    /// Broadphase candidates the probe has looked at so far (each leaf handed to it, and each
    /// candidate a radius went through): the work of the search, for tests and profiling.
    size_t candidatesVisited() const { return visits_; }

private:
    PhysicsWorld& world_;
    Vector3 center_;
    float maxRadius_;
    int layerMask_;
    bool hitTriggers_;
    bool growWalks_ = false;  // the broadphase is walked as the radii grow, not once
    float walked_ = -1.0f;    // the largest radius walked so far (none yet)
    size_t visits_ = 0;
    // the squared distance from the centre to the nearest broadphase box of a body other than
    // that of nearestIgnore_ (infinite when there is none); known once asked for that body
    bool nearestKnown_ = false;
    const GameObject* nearestIgnore_ = nullptr;
    float nearest2_ = 0.0f;
};

}  // namespace engine
