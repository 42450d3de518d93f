/*
 * Implements the handle side of a tween: setters, controls and queries go through Live and do
 * nothing, or answer false, when it returns null. The record itself belongs to TweenManager, which
 * advances it and carries out the killing and completing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenState.h"

namespace engine {

TweenState* Tween::Live() const {
    auto state = state_.lock();
    // Records are reused for later tweens, so the generation must match too: a handle of
    // generation 1 stays dead when its record comes back as generation 2.
    if (!state || !state->alive || state->generation != generation_) return nullptr;
    return state.get();  // the manager keeps a live record until it is compacted away
}

Tween Tween::SetDelay(float seconds) const {
    // Ignored once started, because the manager subtracts the delay from the elapsed time and a
    // late change would shift the progress.
    if (TweenState* s = Live(); s && !s->started) s->delaySeconds = std::max(seconds, 0.0f);
    return *this;
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenState* s = Live()) s->ease = ease;
    return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
    if (TweenState* s = Live()) s->unscaled = unscaled;
    return *this;
}

Tween Tween::OnComplete(std::function<void()> action) const {
    if (TweenState* s = Live()) s->onComplete = std::move(action);
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    if (TweenState* s = Live()) AssignTweenTarget(*s, target);
    return *this;
}

Tween Tween::Pause() const {
    if (TweenState* s = Live()) s->paused = true;
    return *this;
}

Tween Tween::Play() const {
    if (TweenState* s = Live()) s->paused = false;
    return *this;
}

void Tween::Kill(bool complete) const {
    if (complete) {
        Complete();
        return;
    }
    if (TweenState* s = Live()) s->manager->Kill(*s);
}

void Tween::Complete() const {
    if (TweenState* s = Live()) s->manager->Complete(*s);
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    TweenState* s = Live();
    return s && !s->paused;
}

bool Tween::HasStarted() const {
    TweenState* s = Live();
    return s && s->started;
}

bool Tween::operator==(const Tween& other) const {
    // Compares ownership rather than pointers, which still works after the record is gone. Two
    // default handles are equal.
    return !state_.owner_before(other.state_) && !other.state_.owner_before(state_) &&
           generation_ == other.generation_;
}

}  // namespace engine
