#include "services/sdk/LocalHapticsPlugin.h"

namespace arena {

void LocalHapticsPlugin::Notification(NotificationFeedback feedback) {
    switch (feedback) {
        case NotificationFeedback::Success: pulses_.push_back("notification/success"); return;
        case NotificationFeedback::Warning: pulses_.push_back("notification/warning"); return;
        case NotificationFeedback::Error: pulses_.push_back("notification/error"); return;
    }
}

void LocalHapticsPlugin::Impact(ImpactFeedback feedback) {
    switch (feedback) {
        case ImpactFeedback::Light: pulses_.push_back("impact/light"); return;
        case ImpactFeedback::Medium: pulses_.push_back("impact/medium"); return;
        case ImpactFeedback::Heavy: pulses_.push_back("impact/heavy"); return;
    }
}

void LocalHapticsPlugin::Selection() {
    pulses_.push_back("selection");
}

}  // namespace arena
