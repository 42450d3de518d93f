#include "engine/PlayerLoop.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/SafeCall.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace engine {

PlayerLoop::PlayerLoop(World& world, SceneManager& scenes, FrameTiming timing)
    : world_(world), scenes_(scenes), timing_(timing), last_(std::chrono::steady_clock::now()) {}

void PlayerLoop::AdvanceTime() {
    Time::State& t = Time::state();
    float real;
    if (timing_.deterministic) {
        real = timing_.frameSeconds;
    } else {
        auto now = std::chrono::steady_clock::now();
        real = firstFrame_ ? timing_.frameSeconds : std::chrono::duration<float>(now - last_).count();
        last_ = now;
    }
    firstFrame_ = false;
    t.frameTimeFixed = timing_.deterministic && !scripted_;
    t.frameCount += 1;
    t.realtime += real;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
}

void PlayerLoop::RunHooks(LoopPhase phase) {
    // hold the list of this moment: a hook may register further hooks, which replaces the list
    std::shared_ptr<const Subsystems::HookList> hooks = world_.subsystems().HookSnapshot(phase);
    if (!hooks) return;
    for (auto& [order, hook] : *hooks) hook();
}

void PlayerLoop::RunStarts() {
    // only the behaviours that have not started yet; the list grows while Start steps run
    auto& pending = world_.unstarted();
    for (size_t i = 0; i < pending.size(); ++i) {
        Behaviour* b = pending[i].get();
        if (!b || b->started_ || !b->enabledState_) continue;  // enabledState_: awoken, active and enabled
        b->started_ = true;
        world_.steps().Refresh(b);
        auto token = b->lifeToken();
        SafeCall("Start", [&] { return token->alive ? b->name() : std::string("a destroyed object"); },
                 [&] { b->Start(); });
    }
}

template <class Step>
void PlayerLoop::WalkStep(BehaviourStep step, const char* stepName, Step call) {
    // the list holds exactly the behaviours that take the step now, so the walk only calls
    world_.steps().Walk(step, call, [&](Behaviour* b, bool listed) {
        // the step may have destroyed its behaviour; one that merely left the list is still
        // registered
        const auto& all = world_.behaviours();
        const bool alive = listed || std::find(all.begin(), all.end(), b) != all.end();
        LogStepFault(stepName, alive ? b->name() : std::string("a destroyed object"));
    });
}

void PlayerLoop::RunFrame() {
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
        WalkStep(BehaviourStep::FixedUpdate, "FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        RunHooks(LoopPhase::PhysicsStep);
        t.inFixedStep = false;
    }

    RunStarts();
    WalkStep(BehaviourStep::Update, "Update", [](Behaviour* b) { b->Update(); });
    world_.routines().RunFrameStep();
    RunHooks(LoopPhase::AfterUpdate);
    WalkStep(BehaviourStep::LateUpdate, "LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
    RunHooks(LoopPhase::CameraRig);
    RunHooks(LoopPhase::Render);
    RunHooks(LoopPhase::AfterRender);
    world_.routines().RunEndOfFrame();
    world_.FlushDestroys();
    // a scene listener that throws must not take the rest of the run down with it
    SafeCall("Scene load", std::string("SceneManager"), [&] { scenes_.ApplyPendingLoad(); });
    world_.CompactBehaviours();
}

}  // namespace engine
