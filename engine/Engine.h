#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class World;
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

/// Phases of a frame in which engine subsystems hook themselves (see PlayerLoop).
enum class LoopPhase { Input, PhysicsStep, AfterUpdate, CameraRig, Render, AfterRender };

/// The running engine: the world, the loop, the routine scheduler and the lazily created
/// subsystems. Exactly one exists at a time; tests make a fresh one per test.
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
    RoutineScheduler& routines() { return *routines_; }
    PlayerLoop& loop() { return *loop_; }
    SceneManager& scenes() { return *scenes_; }

    /// Runs `frames` frames of the player loop.
    void Step(int frames = 1);
    /// Tells every active and enabled behaviour that the application paused (true) or resumed.
    void NotifyApplicationPause(bool paused);

    using HookList = std::vector<std::pair<int, std::function<void()>>>;
    /// Registers a hook run in `phase` of every frame (PhysicsStep: every fixed step), after the
    /// hooks of lower order and of the same order registered before. A hook registered while
    /// its phase runs first runs the next time.
    void AddHook(LoopPhase phase, int order, std::function<void()> hook);
    const HookList& hooks(LoopPhase phase) const;

    /// A subsystem created on first use and destroyed with the engine, after every object.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return *static_cast<T*>(it->second.get());
        auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(holder.get());
        services_.emplace(std::type_index(typeid(T)), holder);
        serviceOrder_.push_back(holder);
        return *raw;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class PlayerLoop;
    EngineOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<PlayerLoop> loop_;
    std::unique_ptr<SceneManager> scenes_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    // replaced, never changed in place, so a running phase keeps the list it started with
    std::array<std::shared_ptr<const HookList>, 6> hooks_;
    int pauseSubscription_ = 0;
};

}  // namespace engine
