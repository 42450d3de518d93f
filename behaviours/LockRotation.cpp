/*
 * Captures a rotation in Awake and writes it back as the world rotation in every Update.
 */
#include "behaviours/LockRotation.h"

#include "engine/object/Transform.h"

namespace arena {

void LockRotation::Awake() {
    const engine::Transform* parent = transform()->parent();
    // The parent's local rotation leaves out turns of its own ancestors.
    _startRotation = parent ? parent->localRotation() : engine::Quaternion::identity();
}

void LockRotation::Update() { transform()->set_rotation(_startRotation); }

}  // namespace arena
