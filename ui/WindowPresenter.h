#pragma once

#include <utility>

#include "core/GameManager.h"
#include "core/WarningNotice.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "ui/UiManager.h"

namespace arena {

/// Shows windows for events raised below ui/, so the managers there never open a window
/// themselves and run without a window manager: a warning event becomes a WarningWindow, a busy
/// event holds a BlockWindow open, and later needs (a wait window for a capture) connect the same
/// way. Each raise reaches the registry's UiManager at that moment (RequireManager: a raise with
/// no window manager is an error, as opening the window directly would be). A connection does
/// nothing once this component is gone. The start-up list puts one on the registry's object and
/// connects each manager's events as it adds the manager.
class WindowPresenter : public engine::Behaviour {
public:
    const char* TypeName() const override { return "WindowPresenter"; }

    /// Runs `show(ui, args...)` for every raise of `event`.
    template <class... Args, class Show>
    void On(engine::Event<Args...>& event, Show show) {
        engine::Handle<WindowPresenter> self(this);
        event.Subscribe([self, show = std::move(show)](Args... args) {
            if (self) show(RequireManager<UiManager>("WindowPresenter"), args...);
        });
    }

    /// Opens a W on true unless one is open, and closes the open one on false.
    template <class W>
    void HoldWhile(engine::Event<bool>& busy) {
        On(busy, [](UiManager& ui, bool held) {
            if (!held) ui.CloseWindow<W>();
            else if (!ui.HasWindow<W>()) ui.OpenWindow<W>(-1);
        });
    }

    /// A WarningWindow with the notice's text for every notice; one marked UnlessOneShows is
    /// dropped while a warning is showing.
    void ShowWarnings(engine::Event<const WarningNotice&>& warnings);
};

}  // namespace arena
