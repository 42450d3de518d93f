/*
 * Binds a component's name text to its C++ type in the engine's registry.
 */
#include "rewards/RewardsComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "rewards/AdsDisablerManager.h"

namespace arena {

void RegisterRewardsComponents() {
    engine::ComponentRegistry::Register<AdsDisablerManager>("AdsDisablerManager");
}

}  // namespace arena
