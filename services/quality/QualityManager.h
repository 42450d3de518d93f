#pragma once

#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/routine/Routine.h"

namespace arena {

/// Settles the engine's quality level by itself. Every frame it folds the frame's time into a
/// cumulative average, whose inverse is the average rate; every SecondsToWaitBetweenCalculations seconds it steps the level one
/// notch down when the average is below LowerFpsThreshold, one notch up when above
/// UpperFpsThreshold (both strict, so the thresholds themselves are inside the band), and then
/// starts a fresh average. It destroys itself (at the end of that frame; the level stays where
/// it was left) once stability, +1 for an evaluation inside the band and -1 for a change,
/// exceeds IterationsWithoutChangesToStop, or after a step down when the direction has reversed
/// twice (the start counts as a last move up, so the first step down is one reversal).
///
/// The rate is read from the unscaled frame time and the wait runs on real time: under slow
/// motion the game's clock says nothing of how fast frames are drawn, and at a time scale of 0
/// it would divide by zero. In a deterministic run both are the fixed frame time, so the
/// adapter never reads the wall clock there; where that time is preset (a headless run, one
/// scripted by frame count) it measures nothing, so the adapter skips its evaluations and the
/// level stays. A step up stops at QualitySettings::adaptationCeiling() as at the top level.
class QualityManager : public engine::Behaviour {
public:
    const char* TypeName() const override { return "QualityManager"; }

    float SecondsToWaitBetweenCalculations = 10.0f;
    int32_t IterationsWithoutChangesToStop = 6;
    float LowerFpsThreshold = 30.0f;
    float UpperFpsThreshold = 55.0f;

    int32_t framesCount() const { return _framesCount; }
    float currentAverageFps() const { return _currentAverageFps; }
    int32_t stability() const { return _stability; }
    bool lastMovementWasDown() const { return _lastMovementWasDown; }
    int32_t flickering() const { return _flickering; }

    template <class V>
    void Reflect(V& v) {
        v("SecondsToWaitBetweenCalculations", SecondsToWaitBetweenCalculations);
        v("IterationsWithoutChangesToStop", IterationsWithoutChangesToStop);
        v("LowerFpsThreshold", LowerFpsThreshold);
        v("UpperFpsThreshold", UpperFpsThreshold);
    }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine AdaptQuality();
    void Evaluate();

    int32_t _framesCount = 0;
    float _currentAverageFps = 0.0f;  // one over _averageFrameTime
    float _averageFrameTime = 0.0f;   // cumulative average of the unscaled frame time
    int32_t _stability = 0;
    bool _lastMovementWasDown = false;
    int32_t _flickering = 0;
    bool _stopping = false;  // destruction asked for; it takes effect at the end of the frame
};

}  // namespace arena
