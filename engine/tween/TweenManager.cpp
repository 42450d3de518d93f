/*
 * Owns the tween records and advances them once per frame from the AfterUpdate hook. Create adds a
 * record and returns a weak handle; Advance waits out the delay, captures the start value, applies
 * eased progress and ends in Finish. Setters and callbacks may call back into the manager, so
 * updating_ counts the passes in progress, and dead records stay in the list until it is 0 and
 * Compact can remove them. With recycling on, removed records go to a pool, and their generation
 * number tells old handles from new ones.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/object/World.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenState.h"

namespace engine {

namespace {

// Frame times are floats summed in double; without a tolerance a tween of 0.5 s at 60 frames per
// second could miss its end by a rounding error and finish one frame late.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

// hasTarget is kept apart from the reference, because a destroyed target and no target both read
// as null. For a component its GameObject is stored as well, so that Kill on the object finds the
// tween.
void AssignTweenTarget(TweenState& state, Object* target) {
    state.hasTarget = target != nullptr;
    state.target = target;
    state.targetObject.reset();
    if (auto* component = dynamic_cast<Component*>(target))
        state.targetObject = component->gameObject();
}

TweenManager::TweenManager() {
    World::Current().AddHook(LoopPhase::AfterUpdate, 0, [this] { Update(); });
}

TweenManager::~TweenManager() = default;

Tween TweenManager::Create(std::unique_ptr<TweenValue> value, float durationSeconds,
                           Object* target) {
    std::shared_ptr<TweenState> state;
    if (settings_.recycle && !pool_.empty()) {
        state = std::move(pool_.back());
        pool_.pop_back();
        // Read before the reset below wipes it. The raised number makes handles to the record's
        // previous tween read as dead.
        const uint32_t generation = state->generation + 1;
        *state = TweenState{};
        state->generation = generation;
    } else {
        state = std::make_shared<TweenState>();
        state->generation = 1;
    }
    state->manager = this;
    state->alive = true;
    // Update skips a tween in the frame that created it, so it is not charged for time that passed
    // before it existed.
    state->createdFrame = Time::frameCount();
    state->durationSeconds = std::max(durationSeconds, 0.0f);
    state->ease = settings_.defaultEase;
    state->value = std::move(value);
    AssignTweenTarget(*state, target);
    tweens_.push_back(state);
    return Tween(state, state->generation);
}

bool TweenManager::Matches(const TweenState& state, const Object* target) const {
    if (!state.alive || !state.hasTarget || !target) return false;
    const Object* own = state.target.get();
    if (!own) return false;
    // a Transform stands for its GameObject, so either one names all of the object's tweens
    if (auto* transform = dynamic_cast<const Transform*>(target)) target = transform->gameObject();
    // A tween tied to a component matches that component or its GameObject. Naming some other
    // component of the same object does not match, except the Transform, which was replaced by the
    // GameObject above.
    return own == target || state.targetObject.get() == target;
}

int TweenManager::Kill(Object* target, bool complete) {
    // Collected first, because completion callbacks may add tweens to the list while it is being
    // walked. The returned count is of tweens matched here, even if a callback ends one of them
    // before its turn.
    std::vector<std::shared_ptr<TweenState>> hits;
    for (const auto& state : tweens_)
        if (Matches(*state, target)) hits.push_back(state);
    ++updating_;
    for (const auto& state : hits) complete ? Complete(*state) : Kill(*state);
    --updating_;
    if (updating_ == 0) Compact();
    return static_cast<int>(hits.size());
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenState>> hits;
    for (const auto& state : tweens_)
        if (state->alive) hits.push_back(state);
    ++updating_;
    for (const auto& state : hits) complete ? Complete(*state) : Kill(*state);
    --updating_;
    if (updating_ == 0) Compact();
    return static_cast<int>(hits.size());
}

bool TweenManager::IsTweening(Object* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& state) { return Matches(*state, target); });
}

int TweenManager::activeCount() const {
    // Counts instead of taking the list's size, since dead records can remain until Compact.
    // Paused and delayed tweens are included.
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& state) { return state->alive; }));
}

void TweenManager::Update() {
    const uint64_t frame = Time::frameCount();
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    ++updating_;
    // tweens created by callbacks during this pass are appended past `count` and wait a frame
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since a callback that creates a tween can reallocate the list
        // during Advance.
        std::shared_ptr<TweenState> state = tweens_[i];
        if (!state->alive || state->paused || state->createdFrame == frame) continue;
        Advance(*state, state->unscaled ? unscaled : scaled);
    }
    --updating_;
    if (updating_ == 0) Compact();
}

void TweenManager::Advance(TweenState& state, double seconds) {
    if (TargetLost(state)) return;
    // Elapsed time includes the delay. With a delay of 0.1 and a duration of 0.25, an elapsed time
    // of 0.2 gives run = 0.1 and a normalised time of 0.4, which OutQuad turns into 0.64.
    state.elapsed += seconds;
    if (!state.started) {
        if (state.elapsed + kTimeTolerance < state.delaySeconds) return;
        state.started = true;
        // The start value is read only now, so changes made during the delay are taken into
        // account. The alive test covers a step that kills its own tween.
        if (!RunValue(state, "getter", [&] { state.value->Capture(); }) || !state.alive) return;
    }
    const double run = state.elapsed - state.delaySeconds;
    // Tested before the division below, so a duration of 0 ends here on the first advance after
    // the delay.
    if (run + kTimeTolerance >= state.durationSeconds) {
        if (!RunValue(state, "setter", [&] { state.value->ApplyEnd(); }) || !state.alive) return;
        Finish(state, true);
        return;
    }
    const float progress =
        EvaluateEase(state.ease, static_cast<float>(run / state.durationSeconds));
    RunValue(state, "setter", [&] { state.value->Apply(progress); });
}

// Safe mode changes only the log level; either way the tween ends without its completion callback.
bool TweenManager::TargetLost(TweenState& state) {
    if (!state.hasTarget || state.target) return false;
    if (settings_.safeMode)
        Report(TweenLogLevel::Verbose, "Tween: its target was destroyed; the tween was killed");
    else
        Report(TweenLogLevel::Errors, "Tween: its target was destroyed; the tween was killed");
    Finish(state, false);
    return true;
}

// Turns an exception from a getter or setter into a log message and a killed tween, so the other
// tweens of the pass still advance. False means the tween is already finished.
bool TweenManager::RunValue(TweenState& state, const char* what,
                            const std::function<void()>& step) {
    std::string reason;
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown exception";
    }
    const std::string message =
        std::string("Tween: the ") + what + " threw (" + reason + "); the tween was killed";
    Report(settings_.safeMode ? TweenLogLevel::Warnings : TweenLogLevel::Errors, message);
    Finish(state, false);
    return false;
}

void TweenManager::Finish(TweenState& state, bool runCallback) {
    if (!state.alive) return;
    // Cleared before the callback runs, so a Kill or Complete on this tween from inside it does
    // nothing.
    state.alive = false;
    // moved out first: the callback may start tweens (even reuse this record once compacted)
    std::function<void()> action = std::move(state.onComplete);
    state.onComplete = nullptr;
    if (!runCallback || !action) return;
    // Holds off Compact while the callback runs, as a caller may still be walking the list or
    // using this record.
    ++updating_;
    try {
        action();
    } catch (const std::exception& e) {
        Report(TweenLogLevel::Errors,
               std::string("Tween: the completion callback threw (") + e.what() + ")");
    } catch (...) {
        Report(TweenLogLevel::Errors, "Tween: the completion callback threw");
    }
    --updating_;
}

void TweenManager::Complete(TweenState& state) {
    if (!state.alive) return;
    ++updating_;
    if (!TargetLost(state) && RunValue(state, "setter", [&] { state.value->ApplyEnd(); }))
        Finish(state, true);
    --updating_;
    if (updating_ == 0) Compact();
}

void TweenManager::Kill(TweenState& state) {
    if (!state.alive) return;
    Finish(state, false);
    // After compaction the record may be back in the pool, so callers must not go on using it as
    // this tween.
    if (updating_ == 0) Compact();
}

void TweenManager::Compact() {
    // The stable partition keeps live tweens in creation order, which is also the order they are
    // updated in. Callers run this only when updating_ is 0, because it moves the entries that
    // Update reaches by index.
    auto dead = std::stable_partition(tweens_.begin(), tweens_.end(),
                                      [](const auto& state) { return state->alive; });
    for (auto it = dead; it != tweens_.end(); ++it) {
        TweenState& state = **it;
        // drop captures now rather than when the last handle goes
        state.value.reset();
        state.target.reset();
        state.targetObject.reset();
        if (settings_.recycle) pool_.push_back(std::move(*it));
    }
    tweens_.erase(dead, tweens_.end());
}

void TweenManager::Report(TweenLogLevel level, const std::string& message) const {
    // Relies on the order of the enumerators: with the level set to Errors (1), a message of level
    // Warnings (2) is dropped.
    if (static_cast<int>(settings_.logLevel) < static_cast<int>(level)) return;
    switch (level) {
        case TweenLogLevel::None:
            return;
        case TweenLogLevel::Errors:
            Log::Error(message);
            return;
        case TweenLogLevel::Warnings:
            Log::Warning(message);
            return;
        case TweenLogLevel::Verbose:
            Log::Info(message);
            return;
    }
}

}  // namespace engine
