/*
 * Repeats the enemy search on each update and keeps steering to the point drawn in Start until the
 * search, or the character, comes up empty.
 */
#include "game/BotTasks/EscapeEnemyBotTask.h"

#include "engine/object/Transform.h"
#include "game/BotHelper.h"
#include "game/Character.h"

namespace arena {

void EscapeEnemyBotTask::Update() {
    arena::Character* character = Character.get();
    if (character && BotHelper::FindEnemy(character->transform(), MaxSeekRadius))
        Steer();
    else
        Complete();
}

}  // namespace arena
