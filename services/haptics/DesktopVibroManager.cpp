#include "services/haptics/DesktopVibroManager.h"

#include "engine/platform/GameControllerRumble.h"

namespace arena {

RumblePulse DesktopVibroManager::PulseFor(VibroType type) {
    // notifications are two-motor pulses rising in weight, impacts lean on the low motor, the
    // selection tick is a brief touch of the high one
    switch (type) {
        case VibroType::NotificationSuccess: return {0.25f, 0.50f, 90};
        case VibroType::NotificationWarning: return {0.45f, 0.45f, 140};
        case VibroType::NotificationError: return {0.80f, 0.65f, 220};
        case VibroType::ImpactLight: return {0.20f, 0.05f, 40};
        case VibroType::ImpactMedium: return {0.50f, 0.15f, 60};
        case VibroType::ImpactHeavy: return {1.00f, 0.30f, 80};
        case VibroType::Selection: return {0.00f, 0.30f, 20};
    }
    return {};
}

void DesktopVibroManager::StopAll() {
    engine::GameControllerRumble::Stop();
}

void DesktopVibroManager::Vibrate(VibroType type) {
    RumblePulse pulse = PulseFor(type);
    if (pulse.durationMs == 0) return;
    engine::GameControllerRumble::Play(pulse.lowFrequency, pulse.highFrequency, pulse.durationMs);
}

}  // namespace arena
