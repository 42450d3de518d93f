#pragma once

#include "ui/BaseInfoWindow.h"

namespace arena {

/// A message with one button, such as the outcome of a purchase.
class WarningWindow : public BaseInfoWindow {
public:
    const char* TypeName() const override { return "WarningWindow"; }
    /// "Prefabs/Windows/WarningWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/WarningWindow"); }
};

}  // namespace arena
