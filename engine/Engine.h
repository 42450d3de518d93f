#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/object/LoopPhase.h"
#include "engine/object/World.h"

namespace engine {

class RoutineScheduler;
class PlayerLoop;
class SceneManager;

struct EngineOptions {
    /// Each frame advances a fixed real time without sleeping (tests, headless runs, benchmarks).
    bool deterministic = true;
    float frameSeconds = 1.0f / 60.0f;
    float fixedDeltaTime = 0.02f;
    std::filesystem::path assetsRoot;  ///< empty: Resources::defaultRoot()
};

/// The running engine: it composes the world (which holds the clock, the routine scheduler and
/// the lazily created subsystems), the scene manager and the player loop. Exactly one exists
/// at a time; tests make a fresh one per test. Nothing below this folder includes this header:
/// the lower folders reach what they need through World::Current() and their own facades
/// (Time, Physics, Input, SceneManager, Screen, Tweens).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    const EngineOptions& options() const { return options_; }
    World& world() { return *world_; }
    RoutineScheduler& routines() { return world_->routines(); }
    PlayerLoop& loop() { return *loop_; }
    SceneManager& scenes() { return *scenes_; }

    /// Runs `frames` frames of the player loop.
    void Step(int frames = 1);
    /// Tells every active and enabled behaviour that the application paused (true) or resumed.
    void NotifyApplicationPause(bool paused);

    using HookList = Subsystems::HookList;
    /// Registers a hook run in `phase` of every frame (see Subsystems::AddHook).
    void AddHook(LoopPhase phase, int order, std::function<void()> hook) {
        world_->AddHook(phase, order, std::move(hook));
    }

    /// A subsystem created on first use and destroyed with the engine, after every object.
    template <class T>
    T& Service() {
        return world_->Service<T>();
    }
    template <class T>
    T* FindService() {
        return world_->FindService<T>();
    }

private:
    EngineOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PlayerLoop> loop_;
    std::unique_ptr<SceneManager> scenes_;
    int pauseSubscription_ = 0;
};

}  // namespace engine
