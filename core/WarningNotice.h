#pragma once

#include <string>

namespace arena {

/// A message for the user that a manager below the windows raises; a window presenter in ui/
/// shows it in a warning window.
struct WarningNotice {
    std::string Text;
    /// Shown only while no warning is showing (a burst of restores tells the user once).
    bool UnlessOneShows = false;
};

}  // namespace arena
