#pragma once

#include "ui/BaseWindow.h"

namespace arena {

/// The screen before play: the level, the number of contestants and the continue button,
/// which starts the level and then closes the menu.
class MainMenuWindow : public BaseWindow {
public:
    const char* TypeName() const override { return "MainMenuWindow"; }
    /// "Prefabs/Windows/MainMenuWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/MainMenuWindow"); }

    bool GetNeedUpdateShield() const override { return false; }
    void Init() override;
    void Destroy() override {}

private:
    void OnContinueButtonClick();

};

}  // namespace arena
