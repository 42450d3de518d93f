/*
 * Snaps the z rotation to a 2D body's direction of travel, with no smoothing.
 */
#include "behaviours/LookAlongVelocity.h"

#include "engine/math/Vector2.h"
#include "engine/object/Transform.h"

namespace arena {

using namespace engine;

void LookAlongVelocity::Update() {
    const Rigidbody2D* body = rigidbody.get();
    if (!body) return;
    const Vector2 velocity = body->velocity();
    // Near standstill the direction means little, so the last angle is kept.
    if (velocity.magnitude() < minVelocity) return;
    Vector3 euler = transform()->eulerAngles();
    // Travel along +y gives angle 0.
    euler.z = Vector2::SignedAngle(Vector2::up(), velocity);
    transform()->set_eulerAngles(euler);
}

}  // namespace arena
