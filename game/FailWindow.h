#pragma once

#include "ui/BaseWindow.h"

namespace arena {

/// The screen after the user was knocked out; continue reloads the match scene for the same level.
class FailWindow : public BaseWindow {
public:
    const char* TypeName() const override { return "FailWindow"; }
    /// "Prefabs/Windows/FailWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/FailWindow"); }

    bool GetNeedUpdateShield() const override { return false; }
    void Init() override;
    void Destroy() override {}

private:
    void OnContinueButtonClick();

};

}  // namespace arena
