#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include <memory>

#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/detail/PhysicsBody.h"

class btCollisionShape;

namespace engine {

class Transform;

namespace detail {

/// Shapes and radii below this are built at this size (Bullet needs shapes with a size).
inline constexpr float kMinShapeExtent = 1e-4f;

/// The Bullet shape of one collider's geometry, centred on the geometry's centre.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry);

/// The pose of `t` under its ancestor `top`, composed from the local poses in between only, so
/// that it keeps its bits while nothing in between changes. False when `top` is not above `t`.
bool RelativePose(const Transform* t, const Transform* top, PartPose& out);

/// True when a compound child of the body sits elsewhere under the body's object than when the
/// shape was built (or no longer under it).
bool PartsMoved(const PhysicsBody& body);

/// Rebuilds the body's shape from its colliders at its object's current scale and hands it to the
/// body's Bullet object (which must exist): one collider on the body's own object is a plain
/// shape offset by its centre, anything else a compound. A trigger beside solid colliders is left
/// out (with a warning); the first shape collider's material gives the body's friction and
/// bounciness. A body without colliders gets `empty`. The old shapes are freed only once the
/// object holds the new one.
void BuildShape(PhysicsBody& body, btCollisionShape& empty);

}  // namespace detail
}  // namespace engine
