#pragma once

namespace engine {

/// Easing curves of a tween: each maps normalised time 0..1 to progress, 0 at 0 and 1 at 1
/// (Back and Elastic overshoot in between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    InElastic,
    OutElastic,
};

/// Progress of `ease` at normalised time `t` (clamped to 0..1); exactly 0 at 0 and 1 at 1.
float EvaluateEase(Ease ease, float t);

/// The enumerator's name ("OutQuad"), for messages and tests.
const char* EaseName(Ease ease);

}  // namespace engine
