#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/object/BehaviourSteps.h"
#include "engine/object/Handle.h"
#include "engine/object/Scene.h"
#include "engine/object/Subsystems.h"
#include "engine/time/Time.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class RoutineScheduler;

/// Owns every scene object and the scenes; applies end-of-frame destruction. It is also the
/// context the lower engine folders work in: it holds the clock Time reads, the routine
/// scheduler behaviours start routines and delayed calls on, and the subsystems (the physics
/// scene, tweens, input, screen) with their frame hooks. The Engine composes one world and runs
/// its loop; code below the Engine reaches the world through Current().
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The running world; throws std::logic_error when there is none.
    static World& Current();
    /// The running world, or null.
    static World* CurrentOrNull();

    Time::State& clock() { return clock_; }
    RoutineScheduler& routines() { return *routines_; }
    Subsystems& subsystems() { return subsystems_; }
    /// Shorthands for subsystems().Service<T>() and subsystems().AddHook(...).
    template <class T>
    T& Service() {
        return subsystems_.Service<T>();
    }
    template <class T>
    T* FindService() {
        return subsystems_.FindService<T>();
    }
    void AddHook(LoopPhase phase, int order, std::function<void()> hook) {
        subsystems_.AddHook(phase, order, std::move(hook));
    }

    Scene* activeScene() const { return active_; }
    Scene* dontDestroyOnLoadScene() const { return dontDestroy_.get(); }
    /// Makes a new empty scene the active one (single-mode loading); the old scene is returned
    /// after its objects were destroyed.
    Scene* CreateScene(const std::string& name, int buildIndex);
    /// Destroys every root of the scene at once and marks it unloaded.
    void UnloadScene(Scene* scene);
    /// The scenes still loaded, newest first (the survivors' scene is not among them).
    std::vector<Scene*> LoadedScenes() const;
    void MoveToDontDestroyOnLoad(GameObject* root);

    void Register(GameObject* object) { objects_.insert(object); }
    void RegisterBehaviour(Behaviour* behaviour);
    void UnregisterBehaviour(Behaviour* behaviour);
    /// Every registered behaviour in registration order; entries may be null (removed during a
    /// walk) until Compact.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    /// Per frame step, the behaviours that take it now (what the player loop walks).
    BehaviourSteps& steps() { return steps_; }
    /// Behaviours whose Start has not run yet (null or started entries until Compact).
    std::vector<Handle<Behaviour>>& unstarted() { return unstarted_; }
    size_t objectCount() const { return objects_.size(); }

    void ScheduleDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);
    /// Runs the destructions that are due (end of frame).
    void FlushDestroys();
    void CompactBehaviours();
    /// Destroys everything, in every scene (engine shutdown).
    void Clear();

private:
    void DestroyGameObject(GameObject* object);
    void DestroyChildren(GameObject* object);
    void DestroyComponent(Component* component);

    struct PendingDestroy {
        Handle<Object> object;
        double dueTime;
    };

    Time::State clock_;
    std::unique_ptr<RoutineScheduler> routines_;
    Subsystems subsystems_;
    std::unordered_set<GameObject*> objects_;
    std::vector<Behaviour*> behaviours_;
    size_t behaviourHoles_ = 0;
    BehaviourSteps steps_;
    std::uint64_t nextStepOrder_ = 0;
    std::vector<Handle<Behaviour>> unstarted_;
    std::vector<PendingDestroy> pending_;
    std::deque<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* active_ = nullptr;
    bool clearing_ = false;
};

}  // namespace engine
