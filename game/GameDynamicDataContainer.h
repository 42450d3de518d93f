#pragma once

#include <memory>

#include "data/DynamicDataContainer.h"
#include "game/GameUserData.h"
#include "game/TempDataContainer.h"

namespace arena {

/// The game's data root: the framework's, with a GameUserData profile from construction on,
/// plus run-time data that is never saved.
class GameDynamicDataContainer : public DynamicDataContainer {
public:
    /// Run-time data of the game; not saved.
    TempDataContainer Temp;

    GameDynamicDataContainer();

    /// The profile, typed as the game's.
    GameUserData& God() { return static_cast<GameUserData&>(*_god); }
    const GameUserData& God() const { return static_cast<const GameUserData&>(*_god); }

    void Init() override;
    void FirstInit() override;

    /// A new, empty GameUserData.
    static std::unique_ptr<UserData> CreateUserData();

protected:
    /// For subclasses with a profile type derived from GameUserData; throws
    /// std::invalid_argument when the factory makes another type.
    explicit GameDynamicDataContainer(UserDataFactory createUserData);
};

}  // namespace arena
