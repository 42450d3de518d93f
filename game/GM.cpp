#include "game/GM.h"

#include "engine/platform/Reachability.h"
#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "services/analytics/TolmIntegrationManager.h"

namespace arena {

using namespace engine;

Routine GM::Instantiate() {
    co_await GenericGameManager::Instantiate();
    // the game's own list, one frame after the framework's
    AddManager<TolmIntegrationManager>()->SetReachabilitySource(&engine::Reachability::IsReachable);
    AddManager<SampleSceneCameraManager>();
    AddManager<SampleSceneManager>();
    co_await NextFrame{};
}

}  // namespace arena
