#pragma once

#include "game/BotTasks/RouteToRandomPositionBotTask.h"

namespace arena {

/// Runs to a random arena point for as long as some character stays within the seek radius.
/// Complete when none is left around or the point is reached.
class EscapeEnemyBotTask : public RouteToRandomPositionBotTask {
public:
    float MaxSeekRadius = 10.0f;

    void Update() override;
};

}  // namespace arena
