/*
 * Polls reachability and turns the readings into change events.
 */
#include "services/internet/InternetManager.h"

#include "engine/platform/Reachability.h"

namespace arena {

void InternetManager::FixedUpdate() {
    SetInternetAvailable(engine::Reachability::IsReachable());
}

void InternetManager::SetInternetAvailable(bool value) {
    // Repeated readings end here, so the event marks transitions only.
    if (_internetAvailable == value) return;
    _internetAvailable = value;
    InternetAvailableChanged.Invoke();
}

}  // namespace arena
