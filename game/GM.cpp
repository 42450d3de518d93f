#include "game/GM.h"

#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "services/analytics/TolmIntegrationManager.h"

namespace arena {

Routine GM::Instantiate() {
    co_await GenericGameManager::Instantiate();
    // the game's own list, one frame after the framework's
    AddManager<TolmIntegrationManager>();
    AddManager<SampleSceneCameraManager>();
    AddManager<SampleSceneManager>();
    co_await NextFrame{};
}

}  // namespace arena
