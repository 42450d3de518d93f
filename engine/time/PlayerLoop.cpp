/*
 * Runs one frame of the engine: advances the clocks, then calls behaviours, routines and phase
 * hooks in a fixed order. The shared Time state carries the clocks and the unspent fixed-step time
 * from frame to frame. Destroys, scene loads and list compaction wait until the passes over the
 * behaviour list are done.
 */
#include "engine/time/PlayerLoop.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/SafeCall.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {

PlayerLoop::PlayerLoop(Engine& engine) : engine_(engine), last_(std::chrono::steady_clock::now()) {}

void PlayerLoop::AdvanceTime() {
    Time::State& t = Time::state();
    float real;
    if (engine_.options().deterministic) {
        real = engine_.options().frameSeconds;
    } else {
        auto now = std::chrono::steady_clock::now();
        // The first frame has no earlier one to measure from: last_ still holds the construction
        // time, so start-up work would count as frame time.
        real = firstFrame_ ? engine_.options().frameSeconds : std::chrono::duration<float>(now - last_).count();
        last_ = now;
    }
    firstFrame_ = false;
    t.frameCount += 1;
    t.realtime += real;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    // The cap comes before the scale: 0.5 s real with a cap of 0.25 and a scale of 2 gives 0.5 s
    // of game time.
    t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
}

void PlayerLoop::RunHooks(int phase) {
    // copy: a hook may register further hooks
    auto hooks = engine_.hooks(static_cast<LoopPhase>(phase));
    for (auto& [order, hook] : hooks) hook();
}

void PlayerLoop::RunStarts() {
    const auto& list = engine_.world().behaviours();
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || b->started_ || !b->isActiveAndEnabled() || !b->awoken_) continue;
        // Set before the call, so a Start that throws or leads back here is not run twice.
        b->started_ = true;
        SafeCall("Start", b->name(), [&] { b->Start(); });
    }
}

void PlayerLoop::RunFrame() {
    World& world = engine_.world();
    AdvanceTime();
    RunHooks(static_cast<int>(LoopPhase::Input));
    RunStarts();

    Time::State& t = Time::state();
    t.accumulator += t.deltaTime;
    // Spends game time in whole steps and keeps the rest: 0.05 s at a step of 0.02 runs two steps
    // and leaves 0.01. The small tolerance stops rounding from putting off a step that is due.
    while (t.accumulator + 1e-9 >= t.fixedDeltaTime) {
        t.accumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunStarts();
        const auto& list = world.behaviours();
        // Taken before the pass, so behaviours added during it wait for a later pass.
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = list[i];
            if (b && b->started_ && b->isActiveAndEnabled()) SafeCall("FixedUpdate", b->name(), [&] { b->FixedUpdate(); });
        }
        RunHooks(static_cast<int>(LoopPhase::PhysicsStep));
        t.inFixedStep = false;
    }

    RunStarts();
    {
        const auto& list = world.behaviours();
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = list[i];
            if (b && b->started_ && b->isActiveAndEnabled()) SafeCall("Update", b->name(), [&] { b->Update(); });
        }
    }
    engine_.routines().RunFrameStep();
    // Runs before LateUpdate, which therefore sees the values these hooks changed, tweened ones
    // included.
    RunHooks(static_cast<int>(LoopPhase::AfterUpdate));
    {
        const auto& list = world.behaviours();
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = list[i];
            if (b && b->started_ && b->isActiveAndEnabled()) SafeCall("LateUpdate", b->name(), [&] { b->LateUpdate(); });
        }
    }
    RunHooks(static_cast<int>(LoopPhase::CameraRig));
    RunHooks(static_cast<int>(LoopPhase::Render));
    RunHooks(static_cast<int>(LoopPhase::AfterRender));
    engine_.routines().RunEndOfFrame();
    world.FlushDestroys();
    engine_.scenes().ApplyPendingLoad();
    world.CompactBehaviours();
}

}  // namespace engine
