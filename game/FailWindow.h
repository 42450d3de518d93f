#pragma once

#include "game/MatchScreen.h"

namespace arena {

/// The screen after the user was knocked out; continue reloads the match scene for the same level.
class FailWindow : public MatchScreen {
public:
    const char* TypeName() const override { return "FailWindow"; }
    /// "Prefabs/Windows/FailWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/FailWindow"); }

    void Init() override;

protected:
    void OnContinueButtonClick() override;
};

}  // namespace arena
