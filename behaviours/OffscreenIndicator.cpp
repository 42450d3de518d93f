/*
 * Keeps a pointer object at its owner and aimed at its target. Both setters and the physics step
 * share Follow, so they apply the same rule.
 */
#include "behaviours/OffscreenIndicator.h"

#include "engine/object/Transform.h"

namespace arena {

void OffscreenIndicator::set_Owner(engine::GameObject* value) {
    _owner = value;
    Follow();
}

void OffscreenIndicator::set_Target(engine::GameObject* value) {
    _target = value;
    Follow();
}

void OffscreenIndicator::FixedUpdate() { Follow(); }

void OffscreenIndicator::Follow() {
    if (const engine::GameObject* owner = _owner.get()) transform()->set_position(owner->transform()->position());
    // The move comes first because the aim is taken from the new position.
    if (const engine::GameObject* target = _target.get()) transform()->LookAt(target->transform()->position());
}

}  // namespace arena
