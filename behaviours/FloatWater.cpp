/*
 * Applies lift and drag to a body at or under a height, looking the body up on first need.
 */
#include "behaviours/FloatWater.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace arena {

using namespace engine;

void FloatWater::FixedUpdate() {
    if (transform()->position().y > height) return;
    // Tried again while the handle is empty, so a Rigidbody added later is picked up.
    if (!body_) body_ = GetComponent<Rigidbody>();
    Rigidbody* body = body_.get();
    if (!body) return;
    body->AddForce(Vector3::up() * buoyancy_force, ForceMode::Force);
    body->AddForce(-body->velocity() * water_viscosity, ForceMode::Force);
}

}  // namespace arena
