#pragma once

#include "ui/BaseInfoWindow.h"

namespace arena {

/// The blocking message shown while a purchase or a share is in progress.
class BlockWindow : public BaseInfoWindow {
public:
    const char* TypeName() const override { return "BlockWindow"; }
    /// "Prefabs/Windows/BlockWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/BlockWindow"); }
};

}  // namespace arena
