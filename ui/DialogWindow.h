#pragma once

#include "ui/BaseInfoWindow.h"

namespace arena {

/// A question with yes and no buttons.
class DialogWindow : public BaseInfoWindow {
public:
    const char* TypeName() const override { return "DialogWindow"; }
    /// "Prefabs/Windows/DialogWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/DialogWindow"); }
};

}  // namespace arena
