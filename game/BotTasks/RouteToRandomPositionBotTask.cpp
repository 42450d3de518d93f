/*
 * Draws the target once in Start and leaves the walking to the inherited Update.
 */
#include "game/BotTasks/RouteToRandomPositionBotTask.h"

#include "game/BotHelper.h"

namespace arena {

void RouteToRandomPositionBotTask::Start() {
    _nextTarget = BotHelper::GetRandomPos();
}

}  // namespace arena
