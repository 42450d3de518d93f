/*
 * Translates each feedback value into a text name and appends it to the pulse list. The supported
 * flag is not consulted here, so pulses are recorded even while IsSupported returns false.
 */
#include "services/sdk/LocalHapticsPlugin.h"

namespace arena {

namespace {

// the pulse each feedback records; nullptr for a value outside the enumeration
const char* PulseName(NotificationFeedback feedback) {
    switch (feedback) {
        case NotificationFeedback::Success: return "notification/success";
        case NotificationFeedback::Warning: return "notification/warning";
        case NotificationFeedback::Error: return "notification/error";
    }
    return nullptr;
}

const char* PulseName(ImpactFeedback feedback) {
    switch (feedback) {
        case ImpactFeedback::Light: return "impact/light";
        case ImpactFeedback::Medium: return "impact/medium";
        case ImpactFeedback::Heavy: return "impact/heavy";
    }
    return nullptr;
}

}  // namespace

void LocalHapticsPlugin::Notification(NotificationFeedback feedback) {
    // An unknown value is dropped without a pulse; building a std::string from the null pointer
    // would be undefined behaviour.
    if (const char* name = PulseName(feedback)) pulses_.emplace_back(name);
}

void LocalHapticsPlugin::Impact(ImpactFeedback feedback) {
    // The argument type selects the ImpactFeedback overload of PulseName, with the same null check
    // as in Notification.
    if (const char* name = PulseName(feedback)) pulses_.emplace_back(name);
}

void LocalHapticsPlugin::Selection() { pulses_.emplace_back("selection"); }

}  // namespace arena
