#pragma once

#include "engine/object/GameObject.h"
#include "game/BotTasks/RouteToBotTask.h"

namespace arena {

/// Walks to where a loose part found around the bot lay at the start (the point is not updated
/// if the part moves). Complete when the part is gone or the point is reached.
class RouteToPartBotTask : public RouteToBotTask {
public:
    float MaxSeekRadius = 10.0f;

    void Start() override;
    void Update() override;

    engine::GameObject* part() const { return _nextTargetGameObject.get(); }

private:
    engine::Handle<engine::GameObject> _nextTargetGameObject;
};

}  // namespace arena
