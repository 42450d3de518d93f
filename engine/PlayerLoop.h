#pragma once

#include <chrono>

#include "engine/object/LoopPhase.h"

namespace engine {

class Engine;

/// One frame, in this order: time → input → fixed steps (FixedUpdate, physics step and contact
/// callbacks, per step) → Update → delayed calls and routines → tweens → LateUpdate → camera rig
/// → render → end-of-frame routines → pending destroys → pending scene load.
class PlayerLoop {
public:
    explicit PlayerLoop(Engine& engine);
    void RunFrame();

private:
    void AdvanceTime();
    void RunStarts();
    void RunHooks(LoopPhase phase);
    template <class Step>
    void ForEachStarted(const char* stepName, Step step);
    Engine& engine_;
    std::chrono::steady_clock::time_point last_;
    bool firstFrame_ = true;
};

}  // namespace engine
