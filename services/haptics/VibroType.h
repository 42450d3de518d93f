#pragma once

namespace arena {

/// Kinds of haptic feedback, after the iOS feedback families.
enum class VibroType {
    NotificationSuccess = 0,
    NotificationWarning = 1,
    NotificationError = 2,
    ImpactLight = 3,
    ImpactMedium = 4,
    ImpactHeavy = 5,
    Selection = 6,
};

}  // namespace arena
