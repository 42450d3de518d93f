#pragma once

#include <memory>

#include "engine/tween/Tween.h"
#include "ui/BaseWindow.h"

namespace arena {

/// The window listing what the profile holds: its SimpleList (the first one below the window)
/// gets every entry with an amount above 0, in inventory order, and is given a new list after
/// every change of the profile while the window is open. Its descendant "Panel", when there is
/// one, pops in when the window opens and pops out before the window closes (TweenEffects).
class InventoryWindow : public BaseWindow {
public:
    const char* TypeName() const override { return "InventoryWindow"; }
    ~InventoryWindow() override;

    /// "Prefabs/Windows/InventoryWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab() {
        return GetLinkFromPrefabName("Prefabs/Windows/InventoryWindow");
    }

    void Init() override;
    /// Pops the panel out, then closes as every window does; a second call while it pops out
    /// does nothing.
    void Close() override;

    template <class V>
    void Reflect(V&) {}

private:
    void Fill();
    void Unsubscribe();

    int _subscription = 0;
    bool _closing = false;
};

}  // namespace arena
