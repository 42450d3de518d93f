#pragma once

#include "ui/BaseWindow.h"

namespace arena {

/// The screen after the user won: the title names the level just completed ("Level N\nCOMPLETED",
/// counted from 1); continue reloads the match scene for the next level.
class WinWindow : public BaseWindow {
public:
    const char* TypeName() const override { return "WinWindow"; }
    /// "Prefabs/Windows/WinWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/WinWindow"); }

    bool GetNeedUpdateShield() const override { return false; }
    void Init() override;
    void Destroy() override {}

private:
    void OnContinueButtonClick();

};

}  // namespace arena
