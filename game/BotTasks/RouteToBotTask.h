#pragma once

#include "engine/math/Vector3.h"
#include "game/BotTasks/BaseBotTask.h"

namespace arena {

/// Walks straight at `_nextTarget`, turning the heading gradually: each step the heading moves
/// one twentieth of the way toward the ground direction to the target. Complete once the
/// character is within `_minTargetRadius` of the target on the ground (heights are ignored, so a
/// target on the floor is reached whatever the height of the character's root).
class RouteToBotTask : public BaseBotTask {
public:
    void Update() override;

    engine::Vector3 nextTarget() const { return _nextTarget; }

protected:
    /// Steers toward `_nextTarget`, or completes the task when it is reached.
    void Steer();
    /// Distance on the ground (x and z) from the character to `point`.
    float GroundDistanceTo(engine::Vector3 point) const;

    engine::Vector3 _nextTarget;
    float _minTargetRadius = 1.5f;
};

}  // namespace arena
