#include "game/GM.h"

namespace arena {

using namespace engine;

Routine GM::Instantiate() {
    co_await GenericGameManager::Instantiate();
    co_await NextFrame{};
}

}  // namespace arena
