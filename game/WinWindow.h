#pragma once

#include "game/MatchScreen.h"

namespace arena {

/// The screen after the user won: the title names the level just completed ("Level N\nCOMPLETED",
/// counted from 1); continue reloads the match scene for the next level.
class WinWindow : public MatchScreen {
public:
    const char* TypeName() const override { return "WinWindow"; }
    /// "Prefabs/Windows/WinWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/WinWindow"); }

    void Init() override;

protected:
    void OnContinueButtonClick() override;
};

}  // namespace arena
