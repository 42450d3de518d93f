/*
 * Pairs the ads components with their name texts in the engine's registry, so data files can place
 * them.
 */
#include "services/ads/AdsComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "services/ads/AdsManager.h"
#include "services/ads/LocalAdsManager.h"

namespace arena {

void RegisterAdsComponents() {
    engine::ComponentRegistry::Register<AdsManager>("AdsManager");
    engine::ComponentRegistry::Register<LocalAdsManager>("LocalAdsManager");
}

}  // namespace arena
