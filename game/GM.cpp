#include "game/GM.h"

#include "game/SampleSceneCameraManager.h"

namespace arena {

Routine GM::Instantiate() {
    co_await GenericGameManager::Instantiate();
    // the game's own list, one frame after the framework's
    AddManager<SampleSceneCameraManager>();
    co_await NextFrame{};
}

}  // namespace arena
