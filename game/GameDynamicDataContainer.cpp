/*
 * Builds the game's data root around a GameUserData profile. The public constructor passes
 * CreateUserData to the protected one, which checks what the factory made before God() can be
 * used.
 */
#include "game/GameDynamicDataContainer.h"

#include <stdexcept>

namespace arena {

// CreateUserData is static, so it can be passed on before the object exists.
GameDynamicDataContainer::GameDynamicDataContainer()
    : GameDynamicDataContainer(&GameDynamicDataContainer::CreateUserData) {}

GameDynamicDataContainer::GameDynamicDataContainer(UserDataFactory createUserData)
    : DynamicDataContainer(createUserData) {
    // God() casts without checking, so the type is checked once here
    if (!dynamic_cast<GameUserData*>(_god.get()))
        throw std::invalid_argument("GameDynamicDataContainer: the profile must be a GameUserData");
}

std::unique_ptr<UserData> GameDynamicDataContainer::CreateUserData() {
    return std::make_unique<GameUserData>();
}

void GameDynamicDataContainer::Init() {
    DynamicDataContainer::Init();
}

void GameDynamicDataContainer::FirstInit() {
    DynamicDataContainer::FirstInit();
}

}  // namespace arena
