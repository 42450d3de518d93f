#pragma once

#include "game/MatchScreen.h"

namespace arena {

/// The screen before play: the level, the number of contestants and the continue button,
/// which starts the level and then closes the menu; its optional "InventoryButton" opens the
/// inventory window over it.
class MainMenuWindow : public MatchScreen {
public:
    const char* TypeName() const override { return "MainMenuWindow"; }
    /// "Prefabs/Windows/MainMenuWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/MainMenuWindow"); }

    void Init() override;

protected:
    void OnContinueButtonClick() override;
};

}  // namespace arena
