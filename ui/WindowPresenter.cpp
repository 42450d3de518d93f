/*
 * Turns warning events into warning windows, using On to get the UiManager at each raise.
 */
#include "ui/WindowPresenter.h"

#include "ui/WarningWindow.h"

namespace arena {

void WindowPresenter::ShowWarnings(engine::Event<const WarningNotice&>& warnings) {
    On(warnings, [](UiManager& ui, const WarningNotice& notice) {
        if (notice.UnlessOneShows && ui.HasWindow<WarningWindow>()) return;
        // If a warning is already open, the new window is queued inactive, yet its component is
        // returned at once, so the text is set before it shows.
        ui.OpenWindow<WarningWindow>(-1)->SetDescriptionText(notice.Text);
    });
}

}  // namespace arena
