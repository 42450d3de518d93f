#include "game/GM.h"

#include "game/SampleSceneCameraManager.h"
#include "services/analytics/TolmIntegrationManager.h"

namespace arena {

using namespace engine;

Routine GM::Instantiate() {
    co_await GenericGameManager::Instantiate();
    // the game's own list, one frame after the framework's
    AddManager<TolmIntegrationManager>();
    AddManager<SampleSceneCameraManager>();
    co_await NextFrame{};
}

}  // namespace arena
