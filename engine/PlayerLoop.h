#pragma once

#include <chrono>

#include "engine/object/BehaviourSteps.h"
#include "engine/object/LoopPhase.h"

namespace engine {

class SceneManager;
class World;

/// How a frame's real time is measured.
struct FrameTiming {
    /// Each frame advances `frameSeconds` of real time without looking at the clock (tests,
    /// headless runs, benchmarks); otherwise the steady clock's time since the last frame.
    bool deterministic = true;
    /// A deterministic frame's length, and the first frame's when measuring.
    float frameSeconds = 1.0f / 60.0f;
};

/// One frame, in this order: time → input → fixed steps (FixedUpdate, physics step and contact
/// callbacks, per step) → Update → delayed calls and routines → tweens → LateUpdate → camera rig
/// → render → end-of-frame routines → pending destroys → pending scene load.
///
/// It runs a world (its clock, behaviours, routines and subsystem hooks) and a scene manager
/// (the pending load), both of which must outlive it; the Engine composes the three, and a test
/// may do the same without one.
class PlayerLoop {
public:
    PlayerLoop(World& world, SceneManager& scenes, FrameTiming timing = {});
    void RunFrame();
    /// A deterministic frame's length from the next frame on: a scripted clock for tests and
    /// for a run that plays a slow device. Ignored when the loop measures real time.
    void SetFrameSeconds(float seconds) {
        timing_.frameSeconds = seconds;
        scripted_ = true;
    }

private:
    void AdvanceTime();
    void RunStarts();
    void RunHooks(LoopPhase phase);
    template <class Step>
    void WalkStep(BehaviourStep step, const char* stepName, Step call);
    World& world_;
    SceneManager& scenes_;
    FrameTiming timing_;
    std::chrono::steady_clock::time_point last_;
    bool firstFrame_ = true;
    bool scripted_ = false;  // SetFrameSeconds was called: the frame times play a device
};

}  // namespace engine
