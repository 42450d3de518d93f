/*
 * Passes a component's preset haptic kind to the registered VibroManager, on start or on demand.
 */
#include "services/haptics/Vibration.h"

#include "core/GameManager.h"
#include "services/haptics/VibroManager.h"

namespace arena {

void Vibration::Vibrate() {
    RequireManager<VibroManager>("Vibration").Vibrate(vibroType);
}

void Vibration::Start() {
    if (VibrateOnStart) Vibrate();
}

}  // namespace arena
