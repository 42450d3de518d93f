#pragma once

#include "engine/object/GameObject.h"
#include "game/BotTasks/RouteToBotTask.h"

namespace arena {

/// Chases a character found around the bot at the start. Complete when that character is gone,
/// farther than ATTACK_DISTANCE away on the ground, or reached.
class AttackEnemyBotTask : public RouteToBotTask {
public:
    static constexpr float ATTACK_DISTANCE = 10.0f;

    float MaxSeekRadius = 10.0f;

    void Start() override;
    void Update() override;

    engine::GameObject* enemy() const { return _enemy.get(); }

private:
    engine::Handle<engine::GameObject> _enemy;
};

}  // namespace arena
