#pragma once

#include <string>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/scene/Scene.h"

namespace arena {

/// Base of managers bound to one scene: Init() when the scene becomes present, Release() when it
/// goes. The two strictly alternate, starting with Init().
class BaseSceneManager : public engine::Behaviour, public IBaseManager {
public:
    bool inited() const { return _inited; }
    /// Whether the latest Init threw (it was logged, and the scene is not what the manager
    /// builds); a later Init that returns clears it. A run asks this to tell a broken scene from
    /// a working one.
    bool initFailed() const { return _initFailed; }

protected:
    virtual std::string GetSceneName() { return ""; }
    virtual void Init() {}
    virtual void Release() {}

    /// First activation: subscribe to scene notifications, then check the active scene once.
    void Start() override;

private:
    void Check();
    void RunInit();
    void RunRelease();
    void OnSceneLoaded(engine::Scene* scene);
    void OnSceneUnloaded(engine::Scene* scene);

    bool _inited = false;
    bool _initFailed = false;
};

}  // namespace arena
