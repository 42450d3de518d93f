#include "game/GM.h"

#include "services/analytics/TolmIntegrationManager.h"

namespace arena {

Routine GM::Instantiate() {
    co_await GenericGameManager::Instantiate();
    AddManager<TolmIntegrationManager>();
    co_await NextFrame{};
}

}  // namespace arena
