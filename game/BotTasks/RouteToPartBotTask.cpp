/*
 * Takes its target point from a part found in Start, then steers there while that part still
 * exists.
 */
#include "game/BotTasks/RouteToPartBotTask.h"

#include "engine/object/Transform.h"
#include "game/BotHelper.h"
#include "game/Character.h"

namespace arena {

void RouteToPartBotTask::Start() {
    arena::Character* character = Character.get();
    if (!character) return;
    _nextTargetGameObject = BotHelper::FindPart(character->transform(), MaxSeekRadius);
    if (engine::GameObject* part = _nextTargetGameObject.get()) _nextTarget = part->transform()->position();
}

void RouteToPartBotTask::Update() {
    // Also ends a task whose Start found nothing, at a time when the controller is already
    // listening.
    if (!_nextTargetGameObject) {
        Complete();
        return;
    }
    Steer();
}

}  // namespace arena
