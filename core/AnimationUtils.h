#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/routine/Routine.h"

namespace arena {

/// Queries and waits over a legacy Animation's ordered states. The waits run as routines on the
/// CoroutineManager instance, so they outlive the caller; they throw std::invalid_argument for a
/// null animation and std::logic_error when no CoroutineManager instance exists.
class AnimationUtils {
public:
    AnimationUtils() = delete;

    /// Name of the state at `index` (from 0) in the component's order; none when out of range.
    static std::optional<std::string> GetAnimationNameByIndex(const engine::Animation* animation,
                                                              int index);
    /// The name at an index drawn from the shared generator in [0, clip count); none without clips.
    static std::optional<std::string> GetRandomAnimationName(const engine::Animation* animation);

    /// After one frame, checks once per frame whether the animation still plays and calls `action`
    /// in the first frame in which it does not. If the animation is destroyed first, the wait ends
    /// without calling `action`.
    static engine::RoutineHandle WaitForAnimationComplete(engine::Animation* animation,
                                                  std::function<void()> action);
    /// Takes the first enabled (playing) state now: calls `action` after that state's length plus
    /// `offset` seconds of game time, or at once when no state is enabled.
    static engine::RoutineHandle WaitForAnimationCompleteWithOffset(engine::Animation* animation,
                                                            std::function<void()> action,
                                                            float offset = 0.0f);
};

}  // namespace arena
