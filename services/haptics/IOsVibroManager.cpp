/*
 * Sorts the vibration kinds into the plug-in's notification, impact and selection calls. The
 * plug-in is fetched and asked for support on each request, so no answer is cached. Init and
 * StopAll stay the empty ones of the base class.
 */
#include "services/haptics/IOsVibroManager.h"

#include "services/sdk/SdkClients.h"

namespace arena {

void IOsVibroManager::Vibrate(VibroType type) {
    IHapticsPlugin& plugin = SdkClients::Current().haptics();
    if (!plugin.IsSupported()) return;
    // There is no default branch: a value outside the enumeration makes no call.
    switch (type) {
        case VibroType::NotificationSuccess: plugin.Notification(NotificationFeedback::Success); break;
        case VibroType::NotificationWarning: plugin.Notification(NotificationFeedback::Warning); break;
        case VibroType::NotificationError: plugin.Notification(NotificationFeedback::Error); break;
        case VibroType::ImpactLight: plugin.Impact(ImpactFeedback::Light); break;
        case VibroType::ImpactMedium: plugin.Impact(ImpactFeedback::Medium); break;
        case VibroType::ImpactHeavy: plugin.Impact(ImpactFeedback::Heavy); break;
        case VibroType::Selection: plugin.Selection(); break;
    }
}

}  // namespace arena
