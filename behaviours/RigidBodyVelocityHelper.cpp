/*
 * Awake picks the body once; FixedUpdate samples it through the handle, and when that yields none
 * the last stored velocity stays.
 */
#include "behaviours/RigidBodyVelocityHelper.h"

#include "engine/object/GameObject.h"

namespace arena {

void RigidBodyVelocityHelper::Awake() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) body = GetComponentInChildren<engine::Rigidbody>(true);
    _rigidBody = body;
}

void RigidBodyVelocityHelper::FixedUpdate() {
    if (const engine::Rigidbody* body = _rigidBody.get()) _prevVelocity = body->velocity();
}

}  // namespace arena
