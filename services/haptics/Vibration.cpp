/*
 * Passes the configured kind to the registry's VibroManager, which is looked up again on each
 * request.
 */
#include "services/haptics/Vibration.h"

#include "core/GameManager.h"
#include "services/haptics/VibroManager.h"

namespace arena {

void Vibration::Vibrate() {
    SingletonBehaviour<GameManager>::instance()->GetManager<VibroManager>()->Vibrate(vibroType);
}

void Vibration::Start() {
    if (VibrateOnStart) Vibrate();
}

}  // namespace arena
