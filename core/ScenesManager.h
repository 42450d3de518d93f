#pragma once

#include <optional>
#include <string>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// Switches scenes on request and remembers the scene that was active when the last switch began.
class ScenesManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "ScenesManager"; }

    std::string GetCurrentState() const;
    std::string GetNextOrCurrentState() const { return GetCurrentState(); }
    /// Empty until the first switch.
    std::optional<std::string> GetPreviousState() const { return _previousSceneName; }
    /// Does nothing when `sceneName` is active and `force` is false; otherwise abandons any switch
    /// still waiting and loads `sceneName` (the name goes to the engine unchecked).
    void SwitchToScene(const std::string& sceneName, bool force = false);

private:
    engine::Routine SwitchRoutine(std::string sceneName);
    std::optional<std::string> _previousSceneName;
};

}  // namespace arena
