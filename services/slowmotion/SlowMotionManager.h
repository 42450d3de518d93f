#pragma once

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/tween/Tween.h"

namespace arena {

/// Eases the engine's time scale, and the fixed physics step with it, to a target over a real
/// duration: the tween runs on unscaled time, so it keeps its length however far it slows the
/// game (a tween on game time would crawl ever slower and never reach a full stop).
/// The defaults are the time scale and fixed step seen when the manager first became active.
class SlowMotionManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "SlowMotionManager"; }

    static constexpr float SLOW_MOTION_TIME_SCALE = 0.05f;
    static constexpr float TOLERANCE = 1e-5f;

    /// Eases to SLOW_MOTION_TIME_SCALE over `duration` real seconds.
    void EnableSlowMotion(float duration);
    /// Eases to a time scale (and fixed step) of 0.
    void FullStop(float duration);
    /// Eases back to the default time scale.
    void DisableSlowMotion(float duration);

    float defaultTimeScale() const { return _defaultTimeScale; }
    float defaultFixedDeltaTime() const { return _defaultFixedDeltaTime; }

protected:
    void Awake() override;

private:
    /// Does nothing when the time scale is already within TOLERANCE of `timeScale` (a running
    /// tween is then left alone); otherwise kills the running tween where it stands and eases
    /// from the current time scale.
    void TweenTime(float timeScale, float tweenTime);

    float _defaultFixedDeltaTime = 0.02f;
    float _defaultTimeScale = 1.0f;
    engine::Tween _currentTween;
};

}  // namespace arena
