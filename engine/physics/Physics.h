#pragma once

#include <limits>

#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Scene queries and settings of the running engine's physics. Queries see bodies where the
/// last step (or a teleport) left them and every object's current layer; they report each
/// collider at most once, write into the caller's buffer and allocate nothing.
class Physics {
public:
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();
    static void set_gravity(Vector3 value);
    /// What QueryTriggerInteraction::UseGlobal means; from the project settings, true by default.
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool value);

    /// Stops (or restarts) contacts between two layers from the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Colliders overlapping the sphere, at most `maxResults`, ordered by creation; returns the
    /// count.
    static int OverlapSphereNonAlloc(
        Vector3 center, float radius, Collider** results, int maxResults, int layerMask = AllLayers,
        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders the sphere touches when swept from `origin` along `direction` for `maxDistance`,
    /// nearest first, at most `maxResults`. Colliders it overlaps at the start count with
    /// distance 0 — with a zero direction or distance these are all it reports.
    static int SphereCastNonAlloc(
        Vector3 origin, float radius, Vector3 direction, RaycastHit* results, int maxResults,
        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers,
        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest collider the ray hits within `maxDistance` (a zero direction hits nothing).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = AllLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    /// Raycast against the world exactly as the last physics step left it: pending body changes
    /// are not flushed and the broadphase is not refreshed, so the query changes nothing. For
    /// queries outside the fixed step whose timing must not reorder the simulation (pointer
    /// picking from input); objects made or moved since the step are seen as they were then.
    static bool RaycastAsStepped(Vector3 origin, Vector3 direction, RaycastHit& hit,
                                 float maxDistance = std::numeric_limits<float>::infinity(),
                                 int layerMask = AllLayers,
                                 QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
