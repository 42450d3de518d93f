#pragma once

#include "game/BotTasks/RouteToRandomPositionBotTask.h"

namespace arena {

/// Wanders to a random arena point while looking for parts. Complete as soon as a part is within
/// the seek radius, or when the point is reached.
class SearchPartBotTask : public RouteToRandomPositionBotTask {
public:
    float MaxSeekRadius = 10.0f;

    void Update() override;
};

}  // namespace arena
