#pragma once

#include "ui/BaseWindow.h"

namespace arena {

/// The window manager's shared shield: a layer laid directly under the topmost window that
/// asks for it. Its look (colour, opacity, whether it catches touches) is its template's.
class WindowsShield : public BaseWindow {
public:
    const char* TypeName() const override { return "WindowsShield"; }
    /// "Prefabs/Windows/WindowsShield".
    static std::shared_ptr<engine::Prefab> GetPrefab() { return GetLinkFromPrefabName("Prefabs/Windows/WindowsShield"); }
    void Init() override {}
};

}  // namespace arena
