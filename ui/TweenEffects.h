#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace arena {

/// Scale tweens that pop an object in and out, over TIME seconds of game time with the tween
/// library's default ease; the object's transform is the tween's target, so killing the
/// object's tweens stops them.
class TweenEffects {
public:
    TweenEffects() = delete;

    /// Tweens the local scale to the scale it has now; unless `fromCurrentScale`, from (0, 0, 0).
    /// With `fromCurrentScale` the scale stays and only `onComplete` waits TIME.
    static engine::Tween ScaleUp(engine::GameObject* object, bool fromCurrentScale = true,
                                 std::function<void()> onComplete = nullptr);
    /// Tweens the local scale to (0, 0, 0); unless `fromCurrentScale`, from (1, 1, 1).
    static engine::Tween ScaleDown(engine::GameObject* object, bool fromCurrentScale = true,
                                   std::function<void()> onComplete = nullptr);

private:
    static constexpr float TIME = 0.25f;
};

}  // namespace arena
