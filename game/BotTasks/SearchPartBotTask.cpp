/*
 * Searches for a part before each steering step, so a find ends the walk at once and lets the
 * controller choose again.
 */
#include "game/BotTasks/SearchPartBotTask.h"

#include "engine/object/Transform.h"
#include "game/BotHelper.h"
#include "game/Character.h"

namespace arena {

void SearchPartBotTask::Update() {
    arena::Character* character = Character.get();
    if (character && BotHelper::FindPart(character->transform(), MaxSeekRadius))
        Complete();
    else
        Steer();
}

}  // namespace arena
