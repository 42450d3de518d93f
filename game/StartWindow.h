#pragma once

#include "game/MatchScreen.h"

namespace arena {

/// The short banner shown when play starts; it closes itself 4 s of game time after it opens
/// (or earlier, when the match director closes it at the end of the match).
class StartWindow : public MatchScreen {
public:
    const char* TypeName() const override { return "StartWindow"; }
    /// "Prefabs/Windows/StartWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/StartWindow"); }

    void Init() override;
    static constexpr float SELF_CLOSE_SECONDS = 4.0f;
};

}  // namespace arena
