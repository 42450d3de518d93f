#pragma once

#include "game/BotTasks/RouteToBotTask.h"

namespace arena {

/// Walks to a random point of the arena drawn at the start.
class RouteToRandomPositionBotTask : public RouteToBotTask {
public:
    void Start() override;
};

}  // namespace arena
