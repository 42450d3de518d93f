#include "game/GameComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "engine/resources/DataAsset.h"
#include "game/GM.h"

namespace arena {

void RegisterGameComponents() {
    engine::ComponentRegistry::Register<GM>("GM");
    engine::DataAsset::Register<GameStaticDataContainer>("GameStaticDataContainer");
}

}  // namespace arena
