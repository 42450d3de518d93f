#include "engine/PlayerLoop.h"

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
        real = firstFrame_ ? engine_.options().frameSeconds : std::chrono::duration<float>(now - last_).count();
        last_ = now;
    }
    firstFrame_ = false;
    t.frameCount += 1;
    t.realtime += real;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
}

void PlayerLoop::RunHooks(LoopPhase phase) {
    // hold the list of this moment: a hook may register further hooks, which replaces the list
    std::shared_ptr<const Engine::HookList> hooks = engine_.world().subsystems().HookSnapshot(phase);
    if (!hooks) return;
    for (auto& [order, hook] : *hooks) hook();
}

void PlayerLoop::RunStarts() {
    // only the behaviours that have not started yet; the list grows while Start steps run
    auto& pending = engine_.world().unstarted();
    for (size_t i = 0; i < pending.size(); ++i) {
        Behaviour* b = pending[i].get();
        if (!b || b->started_ || !b->enabledState_) continue;  // enabledState_: awoken, active and enabled
        b->started_ = true;
        auto token = b->lifeToken();
        SafeCall("Start", [&] { return token->alive ? b->name() : std::string("a destroyed object"); },
                 [&] { b->Start(); });
    }
}

template <class Step>
void PlayerLoop::ForEachStarted(const char* stepName, Step step) {
    const auto& list = engine_.world().behaviours();
    size_t count = list.size();  // behaviours added during the walk wait for the next one
    for (size_t i = 0; i < count; ++i) {
        // the list holds live behaviours only (a destroyed one is nulled at once), and
        // enabledState_ (OnEnable ran, OnDisable did not) means active and enabled, so the walk
        // reads nothing but the behaviour itself
        Behaviour* b = list[i];
        if (!b || !b->started_ || !b->enabledState_) continue;
        // asked only on failure: the slot is null by then if the step destroyed its behaviour
        SafeCall(stepName, [&] { return list[i] == b ? b->name() : std::string("a destroyed object"); },
                 [&] { step(b); });
    }
}

void PlayerLoop::RunFrame() {
    World& world = engine_.world();
    AdvanceTime();
    RunHooks(LoopPhase::Input);
    RunStarts();

    Time::State& t = Time::state();
    t.accumulator += t.deltaTime;
    while (t.accumulator + 1e-9 >= t.fixedDeltaTime) {
        t.accumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunStarts();
        ForEachStarted("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        RunHooks(LoopPhase::PhysicsStep);
        t.inFixedStep = false;
    }

    RunStarts();
    ForEachStarted("Update", [](Behaviour* b) { b->Update(); });
    engine_.routines().RunFrameStep();
    RunHooks(LoopPhase::AfterUpdate);
    ForEachStarted("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
    RunHooks(LoopPhase::CameraRig);
    RunHooks(LoopPhase::Render);
    RunHooks(LoopPhase::AfterRender);
    engine_.routines().RunEndOfFrame();
    world.FlushDestroys();
    // a scene listener that throws must not take the rest of the run down with it
    SafeCall("Scene load", std::string("SceneManager"), [&] { engine_.scenes().ApplyPendingLoad(); });
    world.CompactBehaviours();
}

}  // namespace engine
