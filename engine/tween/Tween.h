#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
struct TweenState;

/// A cheap, copyable handle to one tween. A default handle refers to none. Once the tween has
/// completed or been killed the handle is dead for good: it reads as not active and every
/// operation on it does nothing (also after its engine is gone). Setters return the handle so
/// calls chain: `Tweens::LocalMove(t, end, 0.25f).SetDelay(0.1f).SetEase(Ease::Linear)`.
class Tween {
public:
    Tween() = default;

    /// Waiting time before the tween starts and reads its start value; only before it started.
    Tween SetDelay(float seconds) const;
    Tween SetEase(Ease ease) const;
    /// True: advances on unscaled time, unaffected by the time scale; false: on game time.
    Tween SetUpdate(bool unscaled) const;
    /// The one action run when the tween completes (by running out or by Complete); replaces any
    /// earlier one. Not run when the tween is killed without completing.
    Tween OnComplete(std::function<void()> action) const;
    /// Ties the tween to an object: it dies when the object is destroyed, and Tweens::Kill of
    /// the object (or of its GameObject, for a component) stops it.
    Tween SetTarget(Object* target) const;
    Tween Pause() const;
    Tween Play() const;

    /// Stops the tween. Without `complete` the value stays where it is and no callback runs;
    /// with it, as Complete().
    void Kill(bool complete = false) const;
    /// Jumps to the end value and runs the completion action, then the tween is dead.
    void Complete() const;

    /// Neither completed nor killed.
    bool IsActive() const;
    /// Active and not paused (also while waiting out its delay).
    bool IsPlaying() const;
    /// Whether the delay is over and the start value was read.
    bool HasStarted() const;

    /// Same tween (both none, or the same live or dead tween).
    bool operator==(const Tween& other) const;

private:
    friend class TweenManager;
    Tween(const std::shared_ptr<TweenState>& state, uint32_t generation)
        : state_(state), generation_(generation) {}
    TweenState* Live() const;

    std::weak_ptr<TweenState> state_;
    uint32_t generation_ = 0;
};

}  // namespace engine
