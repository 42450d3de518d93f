#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/scene/Scene.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;

/// Owns every scene object and the scenes; applies end-of-frame destruction.
class World {
public:
    World();
    ~World();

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
    /// The update list; entries may be null (removed during a walk) until Compact.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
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

    std::unordered_set<GameObject*> objects_;
    std::vector<Behaviour*> behaviours_;
    size_t behaviourHoles_ = 0;
    std::vector<Handle<Behaviour>> unstarted_;
    std::vector<PendingDestroy> pending_;
    std::deque<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* active_ = nullptr;
    bool clearing_ = false;
};

}  // namespace engine
