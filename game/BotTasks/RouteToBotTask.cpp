/*
 * Turns a ground target into the character's MoveDirection; derived tasks set _nextTarget and
 * reach Steer through their updates.
 */
#include "game/BotTasks/RouteToBotTask.h"

#include "engine/object/Transform.h"
#include "game/Character.h"

namespace arena {

void RouteToBotTask::Update() {
    Steer();
}

float RouteToBotTask::GroundDistanceTo(engine::Vector3 point) const {
    const arena::Character* character = Character.get();
    if (!character) return 0.0f;
    engine::Vector3 offset = point - character->transform()->position();
    offset.y = 0.0f;
    return offset.magnitude();
}

void RouteToBotTask::Steer() {
    arena::Character* character = Character.get();
    if (!character) return;
    engine::Vector3 offset = _nextTarget - character->transform()->position();
    offset.y = 0.0f;
    if (offset.magnitude() <= _minTargetRadius) {
        // MoveDirection is left as it was, so the character keeps its heading until another task
        // steers.
        Complete();
        return;
    }
    // One step from heading (1, 0, 0) toward (0, 0, 1) gives (0.95, 0, 0.05).
    character->MoveDirection = engine::Vector3::Lerp(character->MoveDirection, offset.normalized(), 0.05f);
}

}  // namespace arena
