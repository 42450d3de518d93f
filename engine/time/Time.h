#pragma once

#include <cstdint>

namespace engine {

/// The frame clocks. Game (scaled) time advances by the unscaled frame time times `timeScale`;
/// fixed steps are taken from accumulated game time. All values are read on the main thread.
/// A thin facade: the clock state belongs to the running world (World attaches it with
/// UseClock); with no world attached, a default state is read.
class Time {
public:
    /// Game time at the start of this frame (the fixed-step time inside FixedUpdate).
    static double time();
    static double unscaledTime();
    /// Duration of the last frame in game time (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float seconds);
    static double fixedTime();
    static float timeScale();
    static void set_timeScale(float scale);
    /// Frames started since start-up (the first frame is 1).
    static uint64_t frameCount();
    /// Real time since start-up; in deterministic mode the sum of fixed real frame times.
    static double realtimeSinceStartup();
    static bool inFixedTimeStep();
    /// True while every frame lasts the same preset real time (a headless run, a run scripted by
    /// frame count): the frame rate then says nothing of the device. False while frame times are
    /// measured, or scripted to play a device's speed (PlayerLoop::SetFrameSeconds).
    static bool frameTimeIsFixed();
    /// Upper bound of one frame's game-time advance, so a stall does not flood fixed steps.
    static float maximumDeltaTime();
    static void set_maximumDeltaTime(float seconds);

    /// Used by the player loop only.
    struct State {
        double time = 0.0;
        double unscaledTime = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        double fixedTime = 0.0;
        float timeScale = 1.0f;
        uint64_t frameCount = 0;
        double realtime = 0.0;
        bool inFixedStep = false;
        float maximumDeltaTime = 1.0f / 3.0f;
        double accumulator = 0.0;
        bool frameTimeFixed = false;
    };
    static State& state();
    /// Makes `clock` the state every accessor reads (null: back to a fresh default state).
    static void UseClock(State* clock);
};

}  // namespace engine
