#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenSettings.h"

namespace engine {

class Object;
class TweenValue;

/// Runs one engine's tweens: once per frame, after the frame updates, routines and delayed
/// calls (LoopPhase::AfterUpdate), every live tween advances by Time::deltaTime, or by
/// Time::unscaledDeltaTime when it runs on unscaled time. A tween created during a frame first
/// advances in the next frame, so its time counts from the frame that created it. Tweens advance
/// in creation order, so of two tweens writing one value the newer one's write wins.
/// Callbacks may create and kill tweens, the running one included. Reached through
/// `Engine::Get().Service<TweenManager>()`; most code uses the Tweens facade.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenSettings& settings() { return settings_; }
    const TweenSettings& settings() const { return settings_; }

    /// Registers a playing tween of `value` with the current default ease, on game time.
    Tween Create(std::unique_ptr<TweenValue> value, float durationSeconds, Object* target);

    /// Kills every live tween whose target is `target` or, when `target` is a GameObject, one of
    /// its components; a Transform counts as its GameObject. Returns how many.
    int Kill(Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(Object* target) const;
    /// Live (neither completed nor killed) tweens.
    int activeCount() const;

    /// Advances every tween by one frame; the AfterUpdate hook calls it.
    void Update();

    // Used by Tween handles.
    void Complete(TweenState& state);
    void Kill(TweenState& state);

private:
    bool Matches(const TweenState& state, const Object* target) const;
    void Advance(TweenState& state, double seconds);
    bool TargetLost(TweenState& state);
    /// Runs a getter or setter; on a throw the tween dies and false is returned.
    bool RunValue(TweenState& state, const char* what, const std::function<void()>& step);
    void Finish(TweenState& state, bool runCallback);
    void Compact();
    void Report(TweenLogLevel level, const std::string& message) const;

    TweenSettings settings_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> pool_;
    int updating_ = 0;
};

}  // namespace engine
