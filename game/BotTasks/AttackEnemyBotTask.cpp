/*
 * Follows one enemy chosen in Start, copying its current position into _nextTarget on each update
 * before steering.
 */
#include "game/BotTasks/AttackEnemyBotTask.h"

#include "engine/object/Transform.h"
#include "game/BotHelper.h"
#include "game/Character.h"

namespace arena {

void AttackEnemyBotTask::Start() {
    if (arena::Character* character = Character.get())
        _enemy = BotHelper::FindEnemy(character->transform(), MaxSeekRadius);
}

void AttackEnemyBotTask::Update() {
    engine::GameObject* enemy = _enemy.get();
    if (!enemy) {
        Complete();
        return;
    }
    const engine::Vector3 enemyPosition = enemy->transform()->position();
    // At exactly 10 the chase goes on, at 10.5 it ends, before any steering toward the lost enemy.
    if (GroundDistanceTo(enemyPosition) > ATTACK_DISTANCE) {
        Complete();
        return;
    }
    _nextTarget = enemyPosition;
    Steer();
}

}  // namespace arena
