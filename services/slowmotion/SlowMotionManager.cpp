/*
 * Changes the game's time scale gradually and keeps the physics step in proportion. Awake stores
 * the normal values, and the three public operations differ only in the target they give
 * TweenTime. Awake must run first, because the stored values are used for every tween and for the
 * return to normal speed.
 */
#include "services/slowmotion/SlowMotionManager.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace arena {

void SlowMotionManager::Awake() {
    _defaultFixedDeltaTime = engine::Time::fixedDeltaTime();
    _defaultTimeScale = engine::Time::timeScale();
}

void SlowMotionManager::EnableSlowMotion(float duration) {
    TweenTime(SLOW_MOTION_TIME_SCALE, duration);
}

void SlowMotionManager::FullStop(float duration) {
    TweenTime(0.0f, duration);
}

void SlowMotionManager::DisableSlowMotion(float duration) {
    TweenTime(_defaultTimeScale, duration);
}

void SlowMotionManager::TweenTime(float timeScale, float tweenTime) {
    if (std::fabs(engine::Time::timeScale() - timeScale) <= TOLERANCE) return;
    // The previous tween is ended first, so two tweens do not write the time scale at once.
    if (_currentTween.IsActive()) _currentTween.Kill();
    _currentTween = {};
    const float defaultFixedDeltaTime = _defaultFixedDeltaTime;
    _currentTween = engine::Tweens::To(
                        [] { return engine::Time::timeScale(); },
                        [defaultFixedDeltaTime](float value) {
                            engine::Time::set_timeScale(value);
                            // Scaled from the stored step, not the current one, so the factor does
                            // not compound from update to update. A stored step of 0.02 at scale
                            // 0.5 gives 0.01.
                            engine::Time::set_fixedDeltaTime(defaultFixedDeltaTime * value);
                        },
                        timeScale, tweenTime)
                        .SetUpdate(true)
                        .SetTarget(this);
}

}  // namespace arena
