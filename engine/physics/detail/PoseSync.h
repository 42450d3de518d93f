#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/PhysicsBody.h"

class btCollisionWorld;

namespace engine::detail {

/// The two directions between a body and its transform within a step: the step's first pass
/// puts a transform moved by hand onto its body (Teleport) and turns the pending MovePosition /
/// MoveRotation into motion (ApplyMoves); after Bullet's step WriteBack takes the drive out again
/// and copies the moved bodies' poses to their transforms.

/// Places the body at an object pose with no motion (a kinematic body sweeps nothing along);
/// its broadphase box follows at once when it is in `world`.
void Teleport(PhysicsBody& body, Vector3 position, Quaternion rotation, btCollisionWorld& world);

/// Turns the body's pending moves into this step's motion: a kinematic body is set at its target
/// (Bullet derives its velocity from that; outside Bullet it is derived here), a dynamic one is
/// driven for one step by the velocity that reaches the target and swept before the solver.
/// A rigid body only. Records the velocity before the step for the contact reports.
void ApplyMoves(PhysicsBody& body, float dt);

/// After Bullet's step: removes a drive from the body's velocity (no recoil where something
/// stopped it) and gives the transform the pose of an awake dynamic body or a moved kinematic
/// one. Does nothing for a static body.
void WriteBack(PhysicsBody& body);

}  // namespace engine::detail
