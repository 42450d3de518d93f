/*
 * Looks up animation state names and runs callbacks once an animation has finished. Each wait
 * rejects a null argument, then hands a coroutine to the shared CoroutineManager. The coroutine
 * holds a Handle instead of a raw pointer, because the animation may be destroyed while it is
 * suspended.
 */
#include "core/AnimationUtils.h"

#include <stdexcept>

#include "core/CoroutineManager.h"
#include "engine/object/Handle.h"
#include "engine/platform/Random.h"

namespace arena {

using namespace engine;

namespace {

CoroutineManager& Host() {
    CoroutineManager* host = CoroutineManager::instance();
    if (!host)
        throw std::logic_error("AnimationUtils: no CoroutineManager instance to run the wait on");
    return *host;
}

Routine WaitWhilePlaying(Handle<Animation> animation, std::function<void()> action) {
    // One frame passes before the first check, so the action never runs inside the call that
    // requested the wait.
    co_await NextFrame{};
    for (;;) {
        // Fetched again after every suspension, since a pointer kept across co_await could dangle.
        const Animation* current = animation.get();
        if (!current) co_return;
        if (!current->isPlaying()) break;
        co_await NextFrame{};
    }
    if (action) action();
}

// runs at once up to its wait, so the states are read when the wait is requested
Routine WaitFirstEnabledState(Handle<Animation> animation, std::function<void()> action,
                              float offset) {
    const AnimationState* playing = nullptr;
    if (const Animation* current = animation.get()) {
        for (const auto& state : current->states()) {
            if (state->enabled) {
                playing = state.get();
                break;
            }
        }
    }
    // The state is read only before the suspension. The handle is not checked again afterwards, so
    // the action runs even if the animation was stopped or destroyed meanwhile. A length of 1.5
    // with an offset of -0.5 waits 1 second.
    if (playing) co_await WaitForSeconds{playing->length + offset};
    if (action) action();
}

}  // namespace

std::optional<std::string> AnimationUtils::GetAnimationNameByIndex(const Animation* animation,
                                                                   int index) {
    if (!animation) return std::nullopt;
    if (const AnimationState* state = animation->GetState(index)) return state->name;
    return std::nullopt;
}

std::optional<std::string> AnimationUtils::GetRandomAnimationName(const Animation* animation) {
    if (!animation) return std::nullopt;
    // The upper bound is exclusive: 3 clips give index 0, 1 or 2.
    return GetAnimationNameByIndex(animation, Random::Range(0, animation->GetClipCount()));
}

RoutineHandle AnimationUtils::WaitForAnimationComplete(Animation* animation,
                                                       std::function<void()> action) {
    if (!animation) throw std::invalid_argument("AnimationUtils: missing argument \"animation\"");
    return Host().StartCoroutine(WaitWhilePlaying(Handle<Animation>(animation), std::move(action)));
}

RoutineHandle AnimationUtils::WaitForAnimationCompleteWithOffset(Animation* animation,
                                                                 std::function<void()> action,
                                                                 float offset) {
    if (!animation) throw std::invalid_argument("AnimationUtils: missing argument \"animation\"");
    return Host().StartCoroutine(
        WaitFirstEnabledState(Handle<Animation>(animation), std::move(action), offset));
}

}  // namespace arena
